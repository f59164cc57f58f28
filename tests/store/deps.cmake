# The fuzz targets' properties, so that the inputs they once failed on are replayed as tests.
target_sources(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/fuzz_targets.cpp ${CMAKE_SOURCE_DIR}/fuzz/fuzz_support.cpp)
target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
