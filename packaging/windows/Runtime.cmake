# What the programs load at run time lands beside them, as the installed copy has it: the
# compiler's runtime, Qt and its plugins (windows and headless platforms, the native style,
# icons). The build's own tools and tests then run from the build tree under Wine.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE dravin_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libgcc_s_seh-1.dll
                OUTPUT_VARIABLE dravin_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
find_file(DRAVIN_WINPTHREAD_DLL libwinpthread-1.dll PATHS /usr/${DRAVIN_MINGW}/lib REQUIRED)
get_target_property(dravin_qtcore_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(dravin_qt_bin ${dravin_qtcore_dll} DIRECTORY)
set(dravin_qt_plugins ${dravin_qt_bin}/../plugins)
set(DRAVIN_WINDOWS_RUNTIME
    ${dravin_libstdcxx} ${dravin_libgcc} ${DRAVIN_WINPTHREAD_DLL}
    ${dravin_qt_bin}/Qt6Core.dll ${dravin_qt_bin}/Qt6Gui.dll ${dravin_qt_bin}/Qt6Widgets.dll
    ${dravin_qt_bin}/Qt6PrintSupport.dll)
set(DRAVIN_WINDOWS_PLUGINS
    platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll
    imageformats/qico.dll)
file(COPY ${DRAVIN_WINDOWS_RUNTIME} DESTINATION ${CMAKE_BINARY_DIR}/bin)
foreach(plugin IN LISTS DRAVIN_WINDOWS_PLUGINS)
    get_filename_component(folder ${plugin} DIRECTORY)
    file(COPY ${dravin_qt_plugins}/${plugin} DESTINATION ${CMAKE_BINARY_DIR}/bin/${folder})
endforeach()

# The fonts the program prints and draws with, free to ship: Windows has Arial and Courier
# New, a fresh Wine has none, and Qt's headless platform there finds no system font at all.
set(DRAVIN_WINDOWS_FONTS
    /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
    /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
    /usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf
    /usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf
    /usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf
    /usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf
    /usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf
    /usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf
    /usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf
    /usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf)
file(COPY ${DRAVIN_WINDOWS_FONTS} DESTINATION ${CMAKE_BINARY_DIR}/bin/fonts)
