vitrine_test_area(writer vitrine_files vitrine_writer vitrine_import)
# The command tests run the built program.
if(TARGET tests_writer AND TARGET vitrine)
    add_dependencies(tests_writer vitrine)
    target_compile_definitions(tests_writer PRIVATE VITRINE_EXE="$<TARGET_FILE:vitrine>")
endif()
