# The simulated video BIOS's ROM fonts, made into C++ when the build runs
# from the tables that sim/video/rom_fonts/extract.py took from DOSBox.
set(ROM_FONTS_TABLES ${CMAKE_SOURCE_DIR}/sim/video/rom_fonts/rom_fonts.txt)
set(ROM_FONTS_SOURCE ${CMAKE_BINARY_DIR}/generated/rom_fonts.cpp)
add_custom_command(OUTPUT ${ROM_FONTS_SOURCE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND ${CMAKE_COMMAND} -DFONTS=${ROM_FONTS_TABLES} -DOUTPUT=${ROM_FONTS_SOURCE}
            -P ${CMAKE_SOURCE_DIR}/cmake/make_rom_fonts.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/cmake/make_rom_fonts.cmake ${ROM_FONTS_TABLES}
    COMMENT "ROM fonts from sim/video/rom_fonts")
