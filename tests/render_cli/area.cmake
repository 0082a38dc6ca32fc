# `vitrine render` run as a program, and compared with ansilove's pictures
# of the same art. ansilove must be installed (scripts/setup does it).
find_package(PNG REQUIRED)
vitrine_test_area(render_cli vitrine_files vitrine_writer vitrine_reader vitrine_cli vitrine_test_support PNG::PNG)
if(TARGET tests_render_cli AND TARGET vitrine)
    add_dependencies(tests_render_cli vitrine)
    target_compile_definitions(tests_render_cli PRIVATE VITRINE_EXE="$<TARGET_FILE:vitrine>")
endif()
