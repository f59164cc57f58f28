# The inflating workbook of the reading bounds is written with zlib (support/inflating_workbook.h).
find_package(ZLIB REQUIRED)
target_link_libraries(${name}_tests PRIVATE ZLIB::ZLIB)
# The lock simulation's cost is its running, not its compile: its ten thousand schedules a run take
# a third of the time at -O1, and it compiles alone, so the other sources keep their unit. Its world
# is a source of its own, which tools/lock-sim-prior.sh builds with an earlier build's lock.
target_sources(platform_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/lock_simulation.cpp)
set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/platform/lock_simulation_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/lock_simulation.cpp
  TARGET_DIRECTORY platform_tests PROPERTIES COMPILE_OPTIONS -O1 SKIP_UNITY_BUILD_INCLUSION ON)
