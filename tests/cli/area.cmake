# The command tests run the built program; PNG fixtures are written by the
# tests themselves.
find_package(PNG REQUIRED)
vitrine_test_area(cli vitrine_files vitrine_writer vitrine_reader vitrine_import vitrine_test_support PNG::PNG)
if(TARGET tests_cli AND TARGET vitrine)
    add_dependencies(tests_cli vitrine vitrine_man)
    target_compile_definitions(tests_cli PRIVATE VITRINE_EXE="$<TARGET_FILE:vitrine>"
                                                 VITRINE_MAN_PAGE="${CMAKE_BINARY_DIR}/doc/vitrine.1"
                                                 VITRINE_VERSION="${PROJECT_VERSION}")
endif()

add_test(NAME Install.PutsTheProgramAndItsManualPageUnderThePrefix
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_BINARY_DIR}/install-check
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/install_check.cmake)
