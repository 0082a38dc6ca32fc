# libpng reads back the PNG files that the tests write.
find_package(PNG REQUIRED)
vitrine_test_area(render vitrine_render PNG::PNG)
