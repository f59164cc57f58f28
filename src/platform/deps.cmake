# Libraries of the platform layer, found through pkg-config.
find_package(PkgConfig REQUIRED)

# Workbook reading: zip packages and their XML (.xlsx, .xlsm), legacy binary workbooks (.xls).
pkg_check_modules(ORVA_LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(ORVA_PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(ORVA_FREEXL REQUIRED IMPORTED_TARGET freexl)
target_link_libraries(orva_platform PUBLIC PkgConfig::ORVA_LIBZIP PkgConfig::ORVA_PUGIXML PkgConfig::ORVA_FREEXL)
