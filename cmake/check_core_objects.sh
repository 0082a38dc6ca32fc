#!/bin/sh
# Fails when a real-mode core object holds anything but code: data or
# read-only sections (string literals, tables, statics), static constructors,
# or references to symbols that neither the core nor the platform layer define.
set -eu
status=0

for obj in "$@"; do
    bad=$(readelf -S -W "$obj" | awk '
        /\] \./ {
            for (i = 1; i <= NF; i++) if ($i ~ /^\./) { name = $i; size = $(i + 4); break }
            if (name ~ /^\.(data|rodata|bss|init_array|fini_array|ctors|dtors|tdata|tbss)/ && size !~ /^0+$/)
                print name
        }')
    if [ -n "$bad" ]; then
        echo "core object $(basename "$obj") has data sections: $bad" >&2
        status=1
    fi
done

defined=$(nm -C --defined-only "$@" | awk 'NF >= 3 { $1 = ""; $2 = ""; sub(/^  /, ""); print }' | sort -u)
nm -C --undefined-only "$@" | awk '$1 == "U" { $1 = ""; sub(/^ /, ""); print }' | sort -u |
while IFS= read -r sym; do
    case "$sym" in
        platform::*|dos_*|memcpy|memset|memmove) continue ;;
    esac
    if ! printf '%s\n' "$defined" | grep -qxF "$sym"; then
        echo "core calls outside the core and platform layer: $sym" >&2
        echo fail
    fi
done | grep -q fail && status=1

exit $status
