# fmt as a static library of our own (see fmt_compiled.cpp): its headers
# without FMT_HEADER_ONLY, its implementation in one object.
find_package(fmt REQUIRED)
add_library(vitrine_fmt STATIC ${CMAKE_SOURCE_DIR}/cmake/fmt_compiled.cpp)
target_include_directories(vitrine_fmt PUBLIC $<TARGET_PROPERTY:fmt::fmt-header-only,INTERFACE_INCLUDE_DIRECTORIES>)
