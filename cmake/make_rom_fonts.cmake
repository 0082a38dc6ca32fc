# Writes the ROM fonts of the simulated video BIOS as C++ arrays, from the
# tables kept in sim/video/rom_fonts/rom_fonts.txt (see its notes).
# Usage: cmake -DFONTS=rom_fonts.txt -DOUTPUT=... -P make_rom_fonts.cmake

file(STRINGS ${FONTS} lines REGEX "^(font |[0-9a-f][0-9a-f] )")
set(font "")
foreach(line ${lines})
    if(line MATCHES "^font 8x([0-9]+)$")
        set(font ${CMAKE_MATCH_1})
        set(glyphs_${font} "")
        set(count_${font} 0)
    elseif(line MATCHES "^([0-9a-f][0-9a-f]) ([0-9a-f]+)$" AND font)
        string(LENGTH "${CMAKE_MATCH_2}" length)
        math(EXPR expected "${font} * 2")
        if(NOT length EQUAL expected)
            message(FATAL_ERROR "${FONTS}: character ${CMAKE_MATCH_1} of the 8x${font} font is not ${font} bytes")
        endif()
        string(APPEND glyphs_${font} "${CMAKE_MATCH_2}")
        math(EXPR count_${font} "${count_${font}} + 1")
    endif()
endforeach()

set(arrays "")
foreach(height 8 14 16)
    if(NOT DEFINED count_${height} OR NOT count_${height} EQUAL 256)
        message(FATAL_ERROR "${FONTS}: the 8x${height} font does not have 256 characters")
    endif()
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${glyphs_${height}}")
    math(EXPR size "256 * ${height}")
    string(APPEND arrays "const std::array<u8, ${size}> ROM_FONT_8X${height} = {${bytes}};\n")
endforeach()

file(WRITE ${OUTPUT}.new "// Generated from sim/video/rom_fonts/rom_fonts.txt by cmake/make_rom_fonts.cmake.\n"
    "#include \"sim/video/rom_fonts.h\"\n\nnamespace sim {\n\n${arrays}\n}  // namespace sim\n")
file(RENAME ${OUTPUT}.new ${OUTPUT})
