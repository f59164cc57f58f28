# The inflating workbook of the reading bounds is written with zlib (support/inflating_workbook.h).
find_package(ZLIB REQUIRED)
target_link_libraries(${name}_tests PRIVATE ZLIB::ZLIB)
