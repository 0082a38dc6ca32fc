# The real-mode build of the viewer: how its C++ and assembly are compiled,
# and the steps from objects to a checked flat image.
#
# Beyond the core guard's flags: EBP stays the frame pointer (as a base
# register it would address SS, and the stack switch follows its chain),
# no position-independent code, one section per function so that the link
# keeps only what the run reaches, and 4-byte stack alignment to keep frames
# small.
find_program(DOS_LLD NAMES ld.lld ld.lld-14 REQUIRED)
find_program(DOS_OBJCOPY NAMES llvm-objcopy llvm-objcopy-14 REQUIRED)
find_package(Python3 COMPONENTS Interpreter REQUIRED)

set(DOS_CXX_FLAGS ${CORE_GUARD_FLAGS} -fno-omit-frame-pointer -fno-pic -ffunction-sections -mstack-alignment=4)
set(DOS_ASM_FLAGS -m16 -march=i386 -x assembler-with-cpp -I${CMAKE_SOURCE_DIR})
set(DOS_LINK_SCRIPT ${CMAKE_SOURCE_DIR}/platform/dos/viewer.ld)
set(DOS_CHECK_SCRIPT ${CMAKE_SOURCE_DIR}/platform/dos/check_image.py)
# Of the work block's 1,024 bytes of stack, what the viewer's own frames may
# take; the rest is for the BIOS, DOS and hardware interrupts.
set(DOS_STACK_BUDGET 512)

# Compiles C++ (.cpp) or assembly (.S) for real mode into dir; the object's
# path goes to out_var.
function(vitrine_dos_object source dir out_var)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${source})
    string(REPLACE "/" "_" name ${rel})
    set(object ${dir}/${name}.o)
    if(source MATCHES "\\.S$")
        set(flags ${DOS_ASM_FLAGS})
    else()
        set(flags ${DOS_CXX_FLAGS})
    endif()
    add_custom_command(OUTPUT ${object}
        COMMAND ${CORE_CLANG} ${flags} -MD -MF ${object}.d -c ${source} -o ${object}
        DEPENDS ${source}
        DEPFILE ${object}.d
        COMMENT "real mode: ${rel}")
    set(${out_var} ${object} PARENT_SCOPE)
endfunction()

# Links the objects with the stub and runtime into a flat image in dir, checks
# it, and writes a C++ source that returns its stub and code from the
# functions <ns>::<name>_stub() and <ns>::<name>_code(); the source's path
# goes to out_var.
function(vitrine_dos_image name ns dir out_var)
    set(here ${CMAKE_SOURCE_DIR}/platform/dos)
    vitrine_dos_object(${here}/stub.S ${dir}/objects stub_object)
    vitrine_dos_object(${here}/runtime.S ${dir}/objects runtime_object)
    set(objects)
    foreach(source ${ARGN})
        vitrine_dos_object(${source} ${dir}/objects object)
        list(APPEND objects ${object})
    endforeach()

    add_custom_command(OUTPUT ${dir}/${name}.elf
        COMMAND ${DOS_LLD} -T ${DOS_LINK_SCRIPT} --no-check-sections --gc-sections -o ${dir}/${name}.elf
                ${stub_object} ${runtime_object} ${objects}
        DEPENDS ${stub_object} ${runtime_object} ${objects} ${DOS_LINK_SCRIPT}
        COMMENT "real mode: linking ${name}")

    add_custom_command(OUTPUT ${dir}/${name}.bin ${dir}/${name}.stub.bin ${dir}/${name}.code.bin
        COMMAND ${DOS_OBJCOPY} -O binary ${dir}/${name}.elf ${dir}/${name}.bin
        COMMAND ${DOS_OBJCOPY} -O binary -j .stub ${dir}/${name}.elf ${dir}/${name}.stub.bin
        COMMAND ${DOS_OBJCOPY} -O binary -j .text ${dir}/${name}.elf ${dir}/${name}.code.bin
        COMMAND ${Python3_EXECUTABLE} ${DOS_CHECK_SCRIPT} --stack ${DOS_STACK_BUDGET}
                ${dir}/${name}.elf ${dir}/${name}.bin ${runtime_object} ${objects}
        DEPENDS ${dir}/${name}.elf ${DOS_CHECK_SCRIPT}
        COMMENT "real mode: ${name} flat image and its checks")

    set(source ${dir}/${name}_image.cpp)
    add_custom_command(OUTPUT ${source}
        COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DNAMESPACE=${ns} -DSTUB=${dir}/${name}.stub.bin
                -DCODE=${dir}/${name}.code.bin -DOUT=${source} -P ${CMAKE_SOURCE_DIR}/cmake/dos_embed.cmake
        DEPENDS ${dir}/${name}.bin ${CMAKE_SOURCE_DIR}/cmake/dos_embed.cmake
        COMMENT "real mode: embedding ${name}")
    set(${out_var} ${source} PARENT_SCOPE)
endfunction()
