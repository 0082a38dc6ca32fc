# libpng and zlib read back the PNG files that the tests write; zlib also
# deflates their rows for the size comparison.
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
vitrine_test_area(render vitrine_render PNG::PNG ZLIB::ZLIB)
