# Libraries of the platform layer, found through pkg-config.
find_package(PkgConfig REQUIRED)

# Workbook reading: zip packages and their XML parts (.xlsx, .xlsm). Legacy .xls workbooks are
# read by our own code (workbook_xls.cpp).
pkg_check_modules(ORVA_LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(ORVA_PUGIXML REQUIRED IMPORTED_TARGET pugixml)
target_link_libraries(orva_platform PUBLIC PkgConfig::ORVA_LIBZIP PkgConfig::ORVA_PUGIXML)

# Walks in parts run on threads of their own.
find_package(Threads REQUIRED)
target_link_libraries(orva_platform PUBLIC Threads::Threads)

# Digests of records read, compared before a file is replaced (XXH3).
pkg_check_modules(ORVA_LIBXXHASH REQUIRED IMPORTED_TARGET libxxhash)
target_link_libraries(orva_platform PUBLIC PkgConfig::ORVA_LIBXXHASH)
