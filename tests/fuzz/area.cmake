# The fuzz targets as a library; tests_fuzz runs them on their seeds and on
# the kept regression inputs. With VITRINE_FUZZ (clang++), one libFuzzer
# program per target (fuzz_<name>) and the corpus maker.
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/targets/*.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds/*.cpp)
add_library(vitrine_fuzz_targets STATIC ${fuzz_sources})
target_link_libraries(vitrine_fuzz_targets PUBLIC vitrine_test_support vitrine_import vitrine_render PNG::PNG
                      ZLIB::ZLIB)
target_include_directories(vitrine_fuzz_targets PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)

vitrine_test_area(fuzz vitrine_fuzz_targets)

if(VITRINE_FUZZ)
    # The simulated PC is the harness, not the code under test: its byte
    # loops traced for comparisons would slow every run several times over.
    target_compile_options(vitrine_sim PRIVATE -fno-sanitize-coverage=trace-cmp)
    file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/targets/list.h fuzz_lines REGEX "^VITRINE_FUZZ_TARGET\\(")
    foreach(line ${fuzz_lines})
        string(REGEX REPLACE "^VITRINE_FUZZ_TARGET\\(([a-z_0-9]+)\\).*" "\\1" name "${line}")
        add_executable(fuzz_${name} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/tools/libfuzzer_entry.cpp)
        target_compile_definitions(fuzz_${name} PRIVATE VITRINE_FUZZ_TARGET_NAME="${name}")
        target_link_libraries(fuzz_${name} PRIVATE vitrine_fuzz_targets)
        target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    endforeach()
    add_executable(make_fuzz_corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/tools/make_corpus.cpp)
    target_link_libraries(make_fuzz_corpus PRIVATE vitrine_fuzz_targets)
endif()
