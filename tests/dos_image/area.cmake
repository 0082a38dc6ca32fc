# The 8086 viewer run under emulation and held equal to the C++ core.
vitrine_test_area(dos_image vitrine_test_support vitrine_fuzz_targets)
