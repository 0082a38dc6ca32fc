#!/usr/bin/env python3
"""Writes rom_fonts.txt beside this script: the 8x8, 8x14 and 8x16 character
tables of the IBM EGA/VGA ROM as Debian's DOSBox reports them through INT 10h
AX=1130h, dumped by FONTS.COM (dump_fonts.S) on each DOSBox machine that has
the table, and checked to agree between machines.

Usage: extract.py    (needs clang, ld.lld, llvm-objcopy and dosbox, as
                      scripts/setup installs them)
"""

import gzip
import os
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
OUTPUT = HERE / "rom_fonts.txt"
CONSOLE_FONTS = pathlib.Path("/usr/share/consolefonts")

# Offsets and sizes in FONTS.BIN, in the order dump_fonts.S writes them.
TABLES = {"8x8": (0, 2048, 8), "8x14": (2048, 3584, 14), "8x16": (5632, 4096, 16)}
REPLACEMENTS = {"9x14": (9728, 14), "9x16": (10752, 16)}
# The machines whose BIOS has each table: the EGA's has no 8x16.
MACHINES = {"vgaonly": ["8x8", "8x14", "8x16"], "ega": ["8x8", "8x14"]}
# Debian's console fonts of IBM's design, for the notes.
CONSOLE_COUNTERPARTS = {"8x16": "default8x16.psf.gz"}

CONFIG = """[dosbox]
machine={machine}
memsize=16
[cpu]
core=normal
cycles=fixed 30000
[mixer]
nosound=true
[autoexec]
mount c "{folder}"
c:
FONTS.COM
exit
"""


def run(command, **kwargs):
    subprocess.run(command, check=True, **kwargs)


def build_dumper(folder):
    obj, elf, com = folder / "dump.o", folder / "dump.elf", folder / "FONTS.COM"
    run(["clang++", "-m16", "-march=i386", "-x", "assembler-with-cpp", "-c", str(HERE / "dump_fonts.S"),
         "-o", str(obj)])
    run(["ld.lld", "-Ttext=0x100", "-e", "start", "-o", str(elf), str(obj)])
    run(["llvm-objcopy", "-O", "binary", "-j", ".text", str(elf), str(com)])


def dump(folder, machine):
    (folder / "FONTS.BIN").unlink(missing_ok=True)
    (folder / "dosbox.conf").write_text(CONFIG.format(machine=machine, folder=folder))
    env = dict(os.environ, HOME=str(folder), SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    run(["dosbox", "-conf", str(folder / "dosbox.conf")], env=env, stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, timeout=60)
    return (folder / "FONTS.BIN").read_bytes()


def replacement_count(data, offset, height):
    count, at = 0, offset
    while data[at] != 0:
        count, at = count + 1, at + 1 + height
    return count


def console_glyphs(name, height):
    font = gzip.decompress((CONSOLE_FONTS / name).read_bytes())
    if font[:2] != b"\x36\x04" or font[3] != height:
        sys.exit(f"{name}: not a PSF1 font of height {height}")
    return font[4:4 + 256 * height]


def differing(a, b, height):
    return [c for c in range(256) if a[c * height:(c + 1) * height] != b[c * height:(c + 1) * height]]


def version():
    out = subprocess.run(["dosbox", "--version"], capture_output=True, text=True, env=dict(
        os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")).stdout
    return next((line.split(",")[0] for line in out.splitlines() if line.startswith("DOSBox")), "DOSBox")


def main():
    with tempfile.TemporaryDirectory() as name:
        folder = pathlib.Path(name)
        build_dumper(folder)
        dumps = {machine: dump(folder, machine) for machine in MACHINES}
    fonts = {}
    for machine, names in MACHINES.items():
        for font in names:
            offset, size, _ = TABLES[font]
            glyphs = dumps[machine][offset:offset + size]
            if font in fonts and fonts[font] != glyphs:
                sys.exit(f"the {font} tables of the DOSBox machines differ")
            fonts[font] = glyphs
    vga = dumps["vgaonly"]
    notes = [
        f"IBM ROM character tables as {version()}'s video BIOS reports them through",
        "INT 10h AX=1130h (machines " + ", ".join(MACHINES) + ", which agree). Written by extract.py;",
        "do not edit. Each line: character, then its scan lines from the top, one byte",
        "each, bit 7 the leftmost dot.",
        "",
        "Where sources disagree, the project follows this card (DOSBox's EGA/VGA):",
    ]
    for font, (_, _, height) in TABLES.items():
        if font in CONSOLE_COUNTERPARTS:
            other = console_glyphs(CONSOLE_COUNTERPARTS[font], height)
            chars = " ".join(f"{c:02X}h" for c in differing(fonts[font], other, height))
            notes.append(f"- {font}: Debian's {CONSOLE_COUNTERPARTS[font]} (also of IBM's VGA design) "
                         f"differs in {chars}.")
    counts = ", ".join(f"{font} {replacement_count(vga, offset, height)}" for font, (offset, height) in
                       REPLACEMENTS.items())
    notes += [
        f"- 9-dot cells: the BIOS reports no more replacement glyphs than these ({counts}),",
        "  so a 9-dot cell is the 8-dot glyph with a ninth column: blank, or for C0h-DFh",
        "  a copy of the eighth where the card repeats it (always on MDA and Hercules; on",
        "  EGA/VGA by the attribute mode's line graphics bit). IBM's own EGA/VGA ROMs",
        "  replace a few letters there; the project follows DOSBox.",
    ]
    lines = ["# " + line if line else "#" for line in notes]
    for font, (_, _, height) in TABLES.items():
        lines.append(f"font {font}")
        glyphs = fonts[font]
        for c in range(256):
            lines.append(f"{c:02x} " + glyphs[c * height:(c + 1) * height].hex())
    OUTPUT.write_text("\n".join(lines) + "\n")
    print(f"wrote {OUTPUT}")


if __name__ == "__main__":
    main()
