# One static library per folder under src/, named orva_<folder>.
set(ORVA_LAYERS "" CACHE INTERNAL "")
set(ORVA_EXTRA_LIBS_platform "" CACHE INTERNAL "")

# The layer order (ARCHITECTURE.md, Layers) is what the layers are declared to use: orva_layer's
# arguments, and the front end's in src/gui/CMakeLists.txt. The build writes them to
# layers_declared.cmake and checks every include against them before any layer compiles: the
# include path is all of src/, so the compiler would take an include upward or sideways. A fault
# fails the build with the rule it breaks (cmake/check_layers.cmake).
set(ORVA_LAYER_ORDER "" CACHE INTERNAL "")
set(ORVA_LAYERS_DECLARED ${CMAKE_BINARY_DIR}/layers_declared.cmake)
file(GLOB_RECURSE ORVA_CHECKED_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/layer_check.stamp
  COMMAND ${CMAKE_COMMAND} -DORVA_SRC=${CMAKE_SOURCE_DIR}/src -DORVA_LAYERS_DECLARED=${ORVA_LAYERS_DECLARED}
          -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/layer_check.stamp
  DEPENDS ${ORVA_CHECKED_SOURCES} ${ORVA_LAYERS_DECLARED} ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
  COMMENT "Checking the layer order of src/"
  VERBATIM)
add_custom_target(orva_layer_check ALL DEPENDS ${CMAKE_BINARY_DIR}/layer_check.stamp)

# Declares the layer of folder src/<name> and what it uses: the layers below it (their own uses
# follow), and Qt where it uses Qt. Whether or not the folder builds a library.
function(orva_declare_layer name)
  set(ORVA_LAYER_USES_${name} "${ARGN}" CACHE INTERNAL "")
  set(ORVA_LAYER_ORDER ${ORVA_LAYER_ORDER} ${name} CACHE INTERNAL "")
endfunction()

# Written once every layer is declared, at the end of the top directory; rewritten only when it
# changes, so that the check runs again only then or when a source changes.
function(orva_write_declared_layers)
  set(text "# The layers declared by orva_layer (cmake/layers.cmake); read by cmake/check_layers.cmake.\n")
  string(APPEND text "set(ORVA_LAYER_ORDER \"${ORVA_LAYER_ORDER}\")\n")
  foreach(name IN LISTS ORVA_LAYER_ORDER)
    string(APPEND text "set(ORVA_LAYER_USES_${name} \"${ORVA_LAYER_USES_${name}}\")\n")
  endforeach()
  file(CONFIGURE OUTPUT ${ORVA_LAYERS_DECLARED} CONTENT "${text}" @ONLY)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL orva_write_declared_layers)

function(orva_layer name)
  orva_declare_layer(${name} ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(orva_${name} STATIC ${sources})
  add_dependencies(orva_${name} orva_layer_check)
  target_include_directories(orva_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  foreach(dep ${ARGN})
    if(TARGET orva_${dep})
      target_link_libraries(orva_${name} PUBLIC orva_${dep})
    endif()
  endforeach()
  if(EXISTS ${CMAKE_SOURCE_DIR}/src/${name}/deps.cmake)
    include(${CMAKE_SOURCE_DIR}/src/${name}/deps.cmake)
  endif()
  set(ORVA_LAYERS ${ORVA_LAYERS} ${name} CACHE INTERNAL "")
endfunction()

# One test program per layer: tests/<layer>/*_test.cpp, linked with that layer. Its sources
# compile ORVA_TEST_UNITY_BATCH to a unit; 0 makes each program one unit, which shows every clash
# of names between its sources, and 1 compiles each source on its own, which shows one that uses
# what only a neighbour in its unit includes.
set(ORVA_TEST_UNITY_BATCH 8 CACHE STRING "Test sources compiled together in one unit")

function(orva_layer_tests)
  # The front end's tests are defined first, so a first run (no timings yet) starts them first:
  # the longest tests are among them, and on two processors one started last ran alone for a
  # minute at the end of the sanitizer suite.
  set(layers ${ORVA_LAYERS})
  if("gui" IN_LIST layers)
    list(REMOVE_ITEM layers gui)
    list(PREPEND layers gui)
  endif()
  foreach(name ${layers})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*_test.cpp)
    file(GLOB support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
    if(NOT tests)
      continue()
    endif()
    add_executable(${name}_tests ${tests} ${support})
    target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    # Test sources compile without optimisation in every build type: at -O2 they took three fifths
    # of the build's processor time, for code that runs little (docs/testing.md). The
    # layers under test keep the build type's flags.
    target_compile_options(${name}_tests PRIVATE -O0)
    # Test sources compile eight to a unit: each parsed gtest, the layers' headers and their
    # templates once for all eight, where most of a test source's compile went (docs/testing.md).
    # So names at file scope are unique within a test program, anonymous namespace or not.
    set_target_properties(${name}_tests PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORVA_TEST_UNITY_BATCH})
    target_link_libraries(${name}_tests PRIVATE orva_${name} GTest::gtest GTest::gmock GTest::gtest_main)
    # A window is tested inside the whole application, which registers the windows it opens.
    if(TARGET orva_app AND NOT name MATCHES "^(platform|screen|store)$")
      target_link_libraries(${name}_tests PRIVATE orva_app)
    endif()
    target_compile_definitions(${name}_tests PRIVATE
      ORVA_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
      ORVA_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
    if(EXISTS ${CMAKE_SOURCE_DIR}/tests/${name}/deps.cmake)
      include(${CMAKE_SOURCE_DIR}/tests/${name}/deps.cmake)
    endif()
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()
