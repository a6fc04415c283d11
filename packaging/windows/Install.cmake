# The installed copy on Windows and its setup program (cpack -G NSIS in the build folder):
# one program folder under Program Files holding the programs, dravin.dll, the runtime and
# Qt beside them, the master tables (DB2), the help pages (HLP), the manual (DOC) and the
# fonts. The program folder is read-only to users: settings and studies go to %APPDATA%.
install(TARGETS dravin-host dravin-cli dravin RUNTIME DESTINATION .)
install(FILES ${DRAVIN_WINDOWS_RUNTIME} DESTINATION .)
foreach(plugin IN LISTS DRAVIN_WINDOWS_PLUGINS)
    get_filename_component(folder ${plugin} DIRECTORY)
    install(FILES ${DRAVIN_BIN_DIR}/${plugin} DESTINATION ${folder})
endforeach()
install(DIRECTORY ${DRAVIN_BIN_DIR}/fonts ${DRAVIN_BIN_DIR}/HLP ${DRAVIN_BIN_DIR}/DOC
        DESTINATION .)
install(FILES ${DRAVIN_BIN_DIR}/DB2/DrvFloor.DB ${DRAVIN_BIN_DIR}/DB2/DrvXoros.DB DESTINATION DB2)
install(FILES ${CMAKE_SOURCE_DIR}/data/demo/demo-study.json DESTINATION examples)

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME dravin)
set(CPACK_PACKAGE_VENDOR dravin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Πίνακας Χιλιοστών")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Dravin")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Dravin")
set(CPACK_NSIS_PACKAGE_NAME "Πίνακας Χιλιοστών")
set(CPACK_NSIS_DISPLAY_NAME "Πίνακας Χιλιοστών")
# A 64-bit Unicode setup program: the texts are Greek, and a 64-bit Wine runs it alone.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON ${CMAKE_SOURCE_DIR}/packaging/windows/dravin.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_SOURCE_DIR}/packaging/windows/dravin.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME dravin.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_STRIP_FILES ON)
# The Start-menu entry.
set(CPACK_PACKAGE_EXECUTABLES "dravin;Πίνακας Χιλιοστών")
# A study's marker file opens in the program.
# The backslashes and quotes pass two CMake readings before they reach NSIS.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  WriteRegStr HKLM 'Software\\\\Classes\\\\.DVT' '' 'Dravin.Study'
  WriteRegStr HKLM 'Software\\\\Classes\\\\Dravin.Study' '' 'Μελέτη Πίνακα Χιλιοστών'
  WriteRegStr HKLM 'Software\\\\Classes\\\\Dravin.Study\\\\DefaultIcon' '' '$INSTDIR\\\\dravin.exe,0'
  WriteRegStr HKLM 'Software\\\\Classes\\\\Dravin.Study\\\\shell\\\\open\\\\command' '' '\\\"$INSTDIR\\\\dravin.exe\\\" \\\"%1\\\"'
")
# The uninstaller takes away what it installed and the file type; the user's studies and
# settings, in their own folders, stay.
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  DeleteRegKey HKLM 'Software\\\\Classes\\\\Dravin.Study'
  DeleteRegKey HKLM 'Software\\\\Classes\\\\.DVT'
")
include(CPack)
