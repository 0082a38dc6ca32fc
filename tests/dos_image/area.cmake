# The 8086 viewer run under emulation and held equal to the C++ core.
vitrine_test_area(dos_image vitrine_test_support vitrine_fuzz_targets)
if(VITRINE_FUZZ)
    target_compile_definitions(tests_dos_image PRIVATE VIEWER86_SANITIZED)
endif()
