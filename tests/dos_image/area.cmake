# The DOS build run under emulation. The platform probe is a stand-in core
# that uses every platform service once, built into an image of its own.
include(${CMAKE_SOURCE_DIR}/cmake/dos_image.cmake)
vitrine_dos_image(platform_probe testing_support ${CMAKE_CURRENT_BINARY_DIR}/dos_image probe_source
    ${CMAKE_CURRENT_SOURCE_DIR}/dos_image/probe/platform_probe.cpp)
vitrine_test_area(dos_image vitrine_test_support vitrine_dos_image vitrine_fuzz_targets)
target_sources(tests_dos_image PRIVATE ${probe_source})

# The image guards refuse each fixture with its own message.
function(dos_guard_test fixture stack expect)
    string(REPLACE ";" "|" flags "${DOS_CXX_FLAGS}")
    string(REPLACE ";" "|" asm_flags "${DOS_ASM_FLAGS}")
    add_test(NAME dos_image_guard.${fixture}
        COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/dos_image/guards/${fixture}.cpp
            -DDIR=${CMAKE_CURRENT_BINARY_DIR}/dos_image/guards/${fixture} "-DEXPECT=${expect}"
            -DCLANG=${CORE_CLANG} "-DFLAGS=${flags}" "-DASM_FLAGS=${asm_flags}" -DLLD=${DOS_LLD}
            -DLINK_SCRIPT=${DOS_LINK_SCRIPT} -DPYTHON=${Python3_EXECUTABLE} -DCHECK=${DOS_CHECK_SCRIPT}
            -DSTACK=${stack} -DPLATFORM_DIR=${CMAKE_SOURCE_DIR}/platform/dos
            -P ${CMAKE_SOURCE_DIR}/cmake/dos_guard_test.cmake)
endfunction()
dos_guard_test(stack_address ${DOS_STACK_BUDGET} "address of a stack slot taken")
dos_guard_test(table ${DOS_STACK_BUDGET} "the viewer has data outside the record")
dos_guard_test(function_pointer ${DOS_STACK_BUDGET} "indirect call or jump")
dos_guard_test(recursion ${DOS_STACK_BUDGET} "recursion")
dos_guard_test(small_stack 8 "bytes of stack, more than 8")
