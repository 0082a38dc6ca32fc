# Warnings in the host build and in the real-mode compiles. VITRINE_WERROR
# makes them errors: the project's own scripts and CI turn it on; a user's
# or a packager's build with another compiler is not stopped by a new
# warning.
# -Wconversion as g++ means it for C++: clang's also counts every change of
# sign, which the host code's index arithmetic makes all the time.
option(VITRINE_WERROR "Treat warnings as errors" OFF)
set(VITRINE_WARNINGS -Wall -Wextra -Wpedantic -Wconversion -Wold-style-cast -Wcast-qual -Wundef
    -Wimplicit-fallthrough)
set(VITRINE_NASM_WARNINGS -w+all)
if(VITRINE_WERROR)
    list(APPEND VITRINE_WARNINGS -Werror)
    list(APPEND VITRINE_NASM_WARNINGS -w+error)
endif()
set(VITRINE_CLANG_WARNINGS ${VITRINE_WARNINGS} -Wno-sign-conversion)

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(${VITRINE_CLANG_WARNINGS})
else()
    add_compile_options(${VITRINE_WARNINGS})
endif()
