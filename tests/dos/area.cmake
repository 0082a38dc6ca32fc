# DOSBox is not built with the sanitizers: the optimised build runs these.
if(VITRINE_FUZZ)
    return()
endif()

# Screen files run in Debian's DOSBox through HARNESS.COM, a real-mode program
# of our own that schedules keys, runs the screen file and dumps the display.
find_program(DOS_LLD NAMES ld.lld ld.lld-14 REQUIRED)
find_program(DOS_OBJCOPY NAMES llvm-objcopy llvm-objcopy-14 REQUIRED)
set(harness_source ${CMAKE_CURRENT_SOURCE_DIR}/dos/harness/harness.S)
set(harness_dir ${CMAKE_CURRENT_BINARY_DIR}/dos)
set(harness ${harness_dir}/HARNESS.COM)
add_custom_command(OUTPUT ${harness}
    COMMAND ${CORE_CLANG} -m16 -march=i386 -x assembler-with-cpp -c ${harness_source} -o ${harness_dir}/harness.o
    COMMAND ${DOS_LLD} -Ttext=0x100 -e start -o ${harness_dir}/harness.elf ${harness_dir}/harness.o
    COMMAND ${DOS_OBJCOPY} -O binary -j .text ${harness_dir}/harness.elf ${harness}
    DEPENDS ${harness_source}
    COMMENT "real mode: the DOSBox harness")
add_custom_target(dos_harness DEPENDS ${harness})

# The iCE screenshots: DOSBox on an Xvfb display, its screenshot key typed
# with xdotool; PNG reads them.
find_package(PNG REQUIRED)
vitrine_test_area(dos vitrine_test_support PNG::PNG)
add_dependencies(tests_dos dos_harness)
target_compile_definitions(tests_dos PRIVATE VITRINE_DOS_HARNESS="${harness}")

# Preloaded into DOSBox to take its screenshots (pictures_test.cpp).
# DOSBox is not built with the sanitizers, so the library it loads is not either.
add_library(dosbox_screenshot MODULE ${CMAKE_CURRENT_SOURCE_DIR}/dos/screenshot/sdl_screenshot.cpp)
target_link_libraries(dosbox_screenshot PRIVATE ${CMAKE_DL_LIBS})
target_compile_options(dosbox_screenshot PRIVATE -fno-sanitize=all)
target_link_options(dosbox_screenshot PRIVATE -fno-sanitize=all)
add_dependencies(tests_dos dosbox_screenshot)
target_compile_definitions(tests_dos PRIVATE VITRINE_DOSBOX_SCREENSHOT="$<TARGET_FILE:dosbox_screenshot>")
find_package(PNG REQUIRED)
target_link_libraries(tests_dos PRIVATE vitrine_import vitrine_render vitrine_files vitrine_cli PNG::PNG)
