#!/usr/bin/env python3
"""Writes the assembled 8086 viewer as a C++ source: the viewer region, the
module, the playback code that follows it in played files, and the labels
of the map file.

usage: embed.py viewer86.bin viewer86.map out.cpp
"""

import re
import sys

REGION_SIZE = 0x0FC0
MODULE_START = 0x1000  # MODULE_IMAGE_START in module_layout.inc


def labels(map_text):
    """(name, in_module, offset) for every label of the sections (the
    playback's are the module's segment's), and (name, value) for every
    constant."""
    found, constants, section = [], [], None
    for line in map_text.splitlines():
        m = re.match(r"^---- (?:Section (\w+)|No Section) ", line)
        if m:
            section = m.group(1) or "constants"
            continue
        m = re.match(r"^\s+([0-9A-F]+)\s+([0-9A-F]+)\s+(\S+)$", line)
        if m and section in ("viewer", "module", "playback"):
            found.append((m.group(3), section != "viewer", int(m.group(2), 16)))
        m = re.match(r"^([0-9A-F]+)\s+(\S+)$", line)
        if m and section == "constants":
            constants.append((m.group(2), int(m.group(1), 16)))
    return found, constants


def byte_lines(data):
    return "\n".join("    " + "".join(f"0x{b:02x}," for b in data[i:i + 16]) for i in range(0, len(data), 16))


def main():
    binary, map_file, out = sys.argv[1:4]
    image = open(binary, "rb").read()
    if len(image) <= MODULE_START:
        sys.exit(f"{binary}: no module after the viewer region")
    found, constants = labels(open(map_file).read())
    code_end = [offset for name, in_module, offset in found if name == "viewer_code_end" and not in_module]
    module_end = [offset for name, in_module, offset in found if name == "module_end" and in_module]
    if not code_end or not module_end:
        sys.exit(f"{map_file}: no viewer_code_end or module_end")
    region = image[:REGION_SIZE]
    module, playback = image[MODULE_START:MODULE_START + module_end[0]], image[MODULE_START + module_end[0]:]
    entries = "\n".join(f'    {{"{name}", {"true" if in_module else "false"}, 0x{offset:04X}}},'
                        for name, in_module, offset in found)
    values = "\n".join(f'    {{"{name}", 0x{value:X}}},' for name, value in constants)
    text = f"""// Generated from viewer86.bin and viewer86.map by platform/dos86/embed.py.
#include "platform/dos86/viewer86.h"

namespace viewer86 {{

namespace {{
constexpr u8 REGION[] = {{
{byte_lines(region)}
}};
constexpr u8 MODULE[] = {{
{byte_lines(module)}
}};
constexpr u8 PLAYBACK[] = {{
{byte_lines(playback)}
}};
constexpr Viewer86Label LABELS[] = {{
{entries}
}};
constexpr Viewer86Constant CONSTANTS[] = {{
{values}
}};
}}  // namespace

std::span<const u8> viewer86_region() {{ return REGION; }}
std::span<const u8> viewer86_module() {{ return MODULE; }}
std::span<const u8> viewer86_playback() {{ return PLAYBACK; }}
std::span<const Viewer86Label> viewer86_labels() {{ return LABELS; }}
std::span<const Viewer86Constant> viewer86_constants() {{ return CONSTANTS; }}
const u16 VIEWER86_CODE_END = 0x{code_end[0]:04X};

}}  // namespace viewer86
"""
    with open(out, "w") as f:
        f.write(text)
    print(f"viewer86: code {code_end[0] - 0x14C} bytes from 014Ch, {REGION_SIZE - code_end[0]} spare; "
          f"module {len(module)} bytes, playback {len(playback)} more")


if __name__ == "__main__":
    main()
