# Sanitizer builds of every host target. The real-mode compiles (core guard,
# DOS image) are custom commands with their own flags and stay as they are.
#
# VITRINE_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer, any
# undefined behaviour fatal.
# VITRINE_FUZZ: the same, plus libFuzzer's coverage on all code, and the
# fuzz targets of tests/fuzz; needs clang++.
option(VITRINE_SANITIZE "Build host code with AddressSanitizer and UBSan" OFF)
option(VITRINE_FUZZ "Build the libFuzzer targets (clang++ only)" OFF)

if(VITRINE_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VITRINE_FUZZ needs clang++ (-DCMAKE_CXX_COMPILER=clang++)")
endif()
if(VITRINE_FUZZ AND NOT BUILD_TESTING)
    message(FATAL_ERROR "VITRINE_FUZZ builds fuzz targets of the tests: it needs BUILD_TESTING")
endif()

if(VITRINE_SANITIZE OR VITRINE_FUZZ)
    set(VITRINE_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    add_compile_options(${VITRINE_SANITIZER_FLAGS})
    add_link_options(-fsanitize=address,undefined)
endif()

if(VITRINE_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
