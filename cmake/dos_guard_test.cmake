# Builds one real-mode fixture like the viewer and expects the image guards
# to refuse it with a message that contains EXPECT:
# cmake -DSOURCE= -DDIR= -DEXPECT= -DCLANG= -DFLAGS=a|b -DASM_FLAGS=a|b -DLLD= -DLINK_SCRIPT=
#       -DPYTHON= -DCHECK= -DSTACK= -DPLATFORM_DIR= -P dos_guard_test.cmake
string(REPLACE "|" ";" FLAGS "${FLAGS}")
string(REPLACE "|" ";" ASM_FLAGS "${ASM_FLAGS}")
file(MAKE_DIRECTORY ${DIR})

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(status ${status} PARENT_SCOPE)
    set(output "${out}${err}" PARENT_SCOPE)
endfunction()

foreach(part stub runtime)
    run(${CLANG} ${ASM_FLAGS} -c ${PLATFORM_DIR}/${part}.S -o ${DIR}/${part}.o)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${part}.S does not assemble: ${output}")
    endif()
endforeach()
run(${CLANG} ${FLAGS} -c ${SOURCE} -o ${DIR}/fixture.o)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the fixture does not compile: ${output}")
endif()

run(${LLD} -T ${LINK_SCRIPT} --no-check-sections --gc-sections -o ${DIR}/fixture.elf
    ${DIR}/stub.o ${DIR}/runtime.o ${DIR}/fixture.o)
if(status EQUAL 0)
    # The ELF stands in for the flat image, whose size is only reported.
    run(${PYTHON} ${CHECK} --stack ${STACK} ${DIR}/fixture.elf ${DIR}/fixture.elf ${DIR}/runtime.o ${DIR}/fixture.o)
endif()
if(status EQUAL 0)
    message(FATAL_ERROR "the guards let the fixture through:\n${output}")
endif()
string(FIND "${output}" "${EXPECT}" found)
if(found EQUAL -1)
    message(FATAL_ERROR "the guards refused the fixture, but without \"${EXPECT}\":\n${output}")
endif()
