# Writes the CP437 ROM fonts of the simulated video BIOS as C++ arrays, taken
# from Debian's console fonts (package console-data) at build time.
#   default8x16: IBM's 8x16 VGA font, in CP437 order (its Unicode table says so).
#   cp865-8x14, cp865-8x8: CP865 differs from CP437 in three characters only;
#   those three (cent, yen, right guillemet) come from the CP850 fonts of the
#   same design, where they sit at BDh, BEh and AFh.
# Usage: cmake -DFONT_DIR=... -DOUTPUT=... -P make_rom_fonts.cmake

find_program(GZIP gzip REQUIRED)

# Glyph bytes of a PSF1 font of 256 characters, as a hex string.
function(read_psf name height out)
    set(path ${FONT_DIR}/${name}.psf.gz)
    if(NOT EXISTS ${path})
        message(FATAL_ERROR "console font ${path} is missing: install the Debian package console-data")
    endif()
    set(raw ${OUTPUT}.${name}.psf)
    execute_process(COMMAND ${GZIP} -dc ${path} OUTPUT_FILE ${raw} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot decompress ${path}")
    endif()
    file(READ ${raw} hex HEX)
    file(REMOVE ${raw})
    # PSF1: magic 36h 04h, mode (bit 0: 512 characters), height.
    string(SUBSTRING "${hex}" 0 4 magic)
    string(SUBSTRING "${hex}" 5 1 mode_low)
    string(SUBSTRING "${hex}" 6 2 height_hex)
    math(EXPR found_height "0x${height_hex}")
    if(NOT magic STREQUAL "3604" OR NOT found_height EQUAL height OR mode_low MATCHES "[13579bdf]")
        message(FATAL_ERROR "${path} is not a 256-character PSF1 font of height ${height}")
    endif()
    math(EXPR length "256 * ${height} * 2")
    string(SUBSTRING "${hex}" 8 ${length} glyphs)
    set(${out} "${glyphs}" PARENT_SCOPE)
endfunction()

# The glyphs with character `at` replaced by character `from` of `donor`.
function(take_glyph glyphs donor height at from out)
    math(EXPR width "${height} * 2")
    math(EXPR at_pos "${at} * ${width}")
    math(EXPR from_pos "${from} * ${width}")
    math(EXPR after "${at_pos} + ${width}")
    string(SUBSTRING "${donor}" ${from_pos} ${width} glyph)
    string(SUBSTRING "${glyphs}" 0 ${at_pos} before)
    string(SUBSTRING "${glyphs}" ${after} -1 rest)
    set(${out} "${before}${glyph}${rest}" PARENT_SCOPE)
endfunction()

function(cp437_from_cp865 height suffix out)
    read_psf(cp865-8x${suffix} ${height} glyphs)
    read_psf(cp850-8x${suffix} ${height} donor)
    take_glyph("${glyphs}" "${donor}" ${height} 0x9B 0xBD glyphs)
    take_glyph("${glyphs}" "${donor}" ${height} 0x9D 0xBE glyphs)
    take_glyph("${glyphs}" "${donor}" ${height} 0xAF 0xAF glyphs)
    set(${out} "${glyphs}" PARENT_SCOPE)
endfunction()

function(as_array name height glyphs out)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${glyphs}")
    math(EXPR size "256 * ${height}")
    set(${out} "const std::array<u8, ${size}> ${name} = {${bytes}};\n" PARENT_SCOPE)
endfunction()

cp437_from_cp865(8 8 font8)
cp437_from_cp865(14 14 font14)
read_psf(default8x16 16 font16)
as_array(ROM_FONT_8X8 8 "${font8}" array8)
as_array(ROM_FONT_8X14 14 "${font14}" array14)
as_array(ROM_FONT_8X16 16 "${font16}" array16)

file(WRITE ${OUTPUT}.new "// Generated from Debian's console fonts by cmake/make_rom_fonts.cmake.\n"
    "#include \"sim/video/rom_fonts.h\"\n\nnamespace sim {\n\n"
    "${array8}${array14}${array16}\n}  // namespace sim\n")
file(RENAME ${OUTPUT}.new ${OUTPUT})
