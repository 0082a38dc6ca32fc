# The simulated video BIOS's ROM fonts, converted from Debian's console fonts
# when the build runs; no font file is kept in the repository.
set(VITRINE_CONSOLE_FONTS /usr/share/consolefonts CACHE PATH "Debian console fonts (package console-data)")
set(ROM_FONTS_SOURCE ${CMAKE_BINARY_DIR}/generated/rom_fonts.cpp)
add_custom_command(OUTPUT ${ROM_FONTS_SOURCE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND ${CMAKE_COMMAND} -DFONT_DIR=${VITRINE_CONSOLE_FONTS} -DOUTPUT=${ROM_FONTS_SOURCE}
            -P ${CMAKE_SOURCE_DIR}/cmake/make_rom_fonts.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/cmake/make_rom_fonts.cmake
    COMMENT "ROM fonts from the console fonts")
