find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${name}_tests PRIVATE Qt6::Test)
