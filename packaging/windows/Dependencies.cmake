# The libraries of the Windows build, from the folder packaging/windows/build-deps.sh fills
# (DRAVIN_WINDOWS_DEPS), under the target names pkg-config gives them on Linux.
if(NOT DRAVIN_WINDOWS_DEPS)
    message(FATAL_ERROR "DRAVIN_WINDOWS_DEPS: the folder of the Windows libraries "
                        "(packaging/windows/build.sh sets it)")
endif()
set(deps ${DRAVIN_WINDOWS_DEPS})

# SQLite from its amalgamation, with the options Debian builds it with that we rely on.
enable_language(C RC)
add_library(dravin_sqlite3 STATIC ${deps}/src/sqlite/sqlite3.c)
target_include_directories(dravin_sqlite3 SYSTEM PUBLIC ${deps}/src/sqlite)
target_compile_definitions(dravin_sqlite3 PRIVATE
    SQLITE_THREADSAFE=1 SQLITE_ENABLE_COLUMN_METADATA SQLITE_ENABLE_FTS3
    SQLITE_ENABLE_RTREE SQLITE_ENABLE_JSON1 SQLITE_SECURE_DELETE SQLITE_ENABLE_DBSTAT_VTAB
    SQLITE_MAX_SCHEMA_RETRY=25 SQLITE_MAX_VARIABLE_NUMBER=250000)
add_library(PkgConfig::SQLITE3 ALIAS dravin_sqlite3)

function(dravin_static_dependency name archive)
    add_library(PkgConfig::${name} STATIC IMPORTED GLOBAL)
    set_target_properties(PkgConfig::${name} PROPERTIES
        IMPORTED_LOCATION ${deps}/lib/${archive}
        INTERFACE_INCLUDE_DIRECTORIES ${deps}/include
        INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
find_library(DRAVIN_MINGW_ZLIB NAMES libz.a z REQUIRED)
dravin_static_dependency(SHAPELIB libshp.a)
dravin_static_dependency(PXLIB libpx.a)
dravin_static_dependency(XLSXWRITER libxlsxwriter.a ${DRAVIN_MINGW_ZLIB})

# Header-only JSON, copied into the folder so that no header of the build machine's own
# system reaches the cross compiler.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${deps}/include/json)

# GoogleTest from Debian's source package, built with the program.
if(DRAVIN_BUILD_TESTS)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

