vitrine_test_area(adapter vitrine_test_support vitrine_files CLI11::CLI11)
# The probe command is built into the vitrine program only; its test takes the sources.
target_sources(tests_adapter PRIVATE ${CMAKE_SOURCE_DIR}/cli/probe_command.cpp ${CMAKE_SOURCE_DIR}/cli/help.cpp
    ${CMAKE_SOURCE_DIR}/cli/numbers.cpp ${CMAKE_SOURCE_DIR}/cli/machine_options.cpp ${CMAKE_SOURCE_DIR}/cli/dos_path.cpp)
