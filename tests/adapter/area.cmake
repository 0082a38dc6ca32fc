# The probe command's test calls it in process.
vitrine_test_area(adapter vitrine_test_support vitrine_cli)
