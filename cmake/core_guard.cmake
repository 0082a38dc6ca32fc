# Compiles every core source as real-mode code, warnings as errors as on the
# host, and refuses what the DOS build cannot carry: standard headers fail to
# compile, and check_core_objects.sh rejects data sections, static
# constructors and calls outside the core.
#
# Why, though the 8086 viewer is hand-written and its equality tests hold it
# to the core run by run: those tests compare what the two builds do, and the
# host compiler takes a heap, the standard library, exceptions, static data
# or a jump table in the core without a word. The core is the reference that
# the 8086 routines are written from, one for one; this build keeps it a
# program that real mode could run, so that each routine stays one that
# assembly can follow.
find_program(CORE_CLANG NAMES clang++ clang++-14 REQUIRED)
set(CORE_GUARD_FLAGS -m16 -march=i386 -Oz -ffreestanding -fno-exceptions -fno-rtti
    -fno-jump-tables -fno-pic -fno-asynchronous-unwind-tables -nostdinc -nostdinc++
    -std=c++20 -DVITRINE_DOS -I${CMAKE_SOURCE_DIR} ${VITRINE_CLANG_WARNINGS})

set(CORE_GUARD_OBJECTS)
foreach(source ${CORE_SOURCES})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${source})
    string(REPLACE "/" "_" name ${rel})
    set(object ${CMAKE_BINARY_DIR}/core16/${name}.o)
    add_custom_command(OUTPUT ${object}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/core16
        COMMAND ${CORE_CLANG} ${CORE_GUARD_FLAGS} -MD -MF ${object}.d -c ${source} -o ${object}
        DEPENDS ${source}
        DEPFILE ${object}.d
        COMMENT "real-mode guard: ${rel}")
    list(APPEND CORE_GUARD_OBJECTS ${object})
endforeach()

add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/core16/checked
    COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/check_core_objects.sh ${CORE_GUARD_OBJECTS}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/core16/checked
    DEPENDS ${CORE_GUARD_OBJECTS} ${CMAKE_SOURCE_DIR}/cmake/check_core_objects.sh
    COMMENT "real-mode guard: checking core objects")
add_custom_target(core_guard ALL DEPENDS ${CMAKE_BINARY_DIR}/core16/checked)
