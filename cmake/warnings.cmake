# Warnings are errors, in the host build and in the real-mode compiles.
# -Wconversion as g++ means it for C++: clang's also counts every change of
# sign, which the host code's index arithmetic makes all the time.
set(VITRINE_WARNINGS -Wall -Wextra -Wpedantic -Wconversion -Wold-style-cast -Wcast-qual -Wundef
    -Wimplicit-fallthrough -Werror)
set(VITRINE_CLANG_WARNINGS ${VITRINE_WARNINGS} -Wno-sign-conversion)

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(${VITRINE_CLANG_WARNINGS})
else()
    add_compile_options(${VITRINE_WARNINGS})
endif()
