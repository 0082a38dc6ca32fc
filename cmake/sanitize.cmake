# The sanitizer build of every host target (scripts/sanitize): VITRINE_FUZZ
# builds with AddressSanitizer and UndefinedBehaviorSanitizer, any undefined
# behaviour fatal, and libFuzzer's coverage on all code, with the fuzz
# targets of tests/fuzz; it needs clang++. The real-mode compiles (core
# guard, DOS image) are custom commands with their own flags and stay as they
# are.
option(VITRINE_FUZZ "Build with the sanitizers and the libFuzzer targets (clang++ only)" OFF)

if(VITRINE_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VITRINE_FUZZ needs clang++ (-DCMAKE_CXX_COMPILER=clang++)")
endif()
if(VITRINE_FUZZ AND NOT BUILD_TESTING)
    message(FATAL_ERROR "VITRINE_FUZZ builds fuzz targets of the tests: it needs BUILD_TESTING")
endif()

if(VITRINE_FUZZ)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
        -fsanitize=fuzzer-no-link)
    add_link_options(-fsanitize=address,undefined)
endif()
