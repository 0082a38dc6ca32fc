vitrine_test_area(screen vitrine_test_support)
# Optimising g++ 12 sees a memcpy out of bounds inside libstdc++'s
# vector::insert after a vector made from a short initializer list: a false
# positive of that compiler (as either warning), narrowed to the one file
# where it appears.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/screen/palette_test.cpp
        PROPERTIES COMPILE_OPTIONS "-Wno-array-bounds;-Wno-stringop-overread")
endif()
