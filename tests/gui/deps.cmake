find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${name}_tests PRIVATE Qt6::Test)
# Only this program loads Qt, which ThreadSanitizer does not watch (thread_sanitizer.cpp).
target_sources(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/gui/thread_sanitizer.cpp)
