# The installed copy and its Debian package (cpack -G DEB in the build folder).
# The program folder is /usr/lib/dravin: the real executables with libdravin.so beside them,
# the master tables (DB2), the help pages (HLP) and the manual (DOC), read-only. The
# program directory is the folder of the real executable, so the links in /usr/bin lead
# there; settings and studies go to the user's data folder.
include(GNUInstallDirs)
set(DRAVIN_PROGRAM_DIR lib/dravin)

install(TARGETS dravin-host dravin-cli RUNTIME DESTINATION ${DRAVIN_PROGRAM_DIR})
install(TARGETS dravin LIBRARY DESTINATION ${DRAVIN_PROGRAM_DIR})
install(FILES ${DRAVIN_BIN_DIR}/DB2/DrvFloor.DB ${DRAVIN_BIN_DIR}/DB2/DrvXoros.DB
        DESTINATION ${DRAVIN_PROGRAM_DIR}/DB2)
install(DIRECTORY ${DRAVIN_BIN_DIR}/HLP ${DRAVIN_BIN_DIR}/DOC DESTINATION ${DRAVIN_PROGRAM_DIR})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/links)
foreach(program dravin dravin-cli)
    file(CREATE_LINK ../lib/dravin/${program} ${CMAKE_BINARY_DIR}/links/${program} SYMBOLIC)
    install(FILES ${CMAKE_BINARY_DIR}/links/${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

set(pkg ${CMAKE_SOURCE_DIR}/packaging)
install(FILES ${pkg}/dravin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg}/dravin-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME dravin.xml)
install(FILES ${pkg}/dravin.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
    install(FILES ${pkg}/icons/dravin-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME dravin.png)
endforeach()
# The manual pages compressed, as Debian keeps them; the Greek one under el/ beside the
# English, for a Greek locale.
find_program(DRAVIN_GZIP gzip REQUIRED)
set(manPages)
foreach(page dravin.1 dravin-cli.1 el/dravin-cli.1)
    set(compressed ${CMAKE_BINARY_DIR}/man/${page}.gz)
    get_filename_component(folder ${compressed} DIRECTORY)
    add_custom_command(OUTPUT ${compressed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${DRAVIN_GZIP} -9nc ${pkg}/${page} > ${compressed}
        DEPENDS ${pkg}/${page} VERBATIM)
    list(APPEND manPages ${compressed})
endforeach()
add_custom_target(dravin_man_pages ALL DEPENDS ${manPages})
install(FILES ${CMAKE_BINARY_DIR}/man/dravin.1.gz ${CMAKE_BINARY_DIR}/man/dravin-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/man/el/dravin-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/el/man1)
install(FILES ${CMAKE_SOURCE_DIR}/data/demo/demo-study.json
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_PACKAGE_NAME dravin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Dravin developers <dravin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "apportionment tables of buildings (Πίνακας Χιλιοστών)")
set(CPACK_PACKAGE_DESCRIPTION
    "The desktop tool with which a civil engineer draws up the apportionment table of a\n"
    "building: spaces floor by floor, shares of the common areas, per-mille shares of the\n"
    "plot and of the common and elevator expenses. With dravin-cli, help pages and manual.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform plugins (window and headless), and the fonts the windows and the printed
# tables are drawn in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-liberation, fonts-liberation2, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
