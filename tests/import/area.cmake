# The PNG and gzip fixtures are written by the tests themselves.
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
vitrine_test_area(import vitrine_import vitrine_files PNG::PNG ZLIB::ZLIB)
