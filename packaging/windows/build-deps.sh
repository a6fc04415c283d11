#!/usr/bin/env bash
# Fills the folder of the Windows build's libraries (first argument) once:
#   qt6-mingw/  Qt 6.4.2 qtbase for mingw-w64 (Core, Gui, Widgets, PrintSupport)
#   deps/       SQLite's amalgamation, static shapelib, pxlib and libxlsxwriter, JSON headers
# From a ready copy of them when one is given (DRAVIN_WINDOWS_READY: a folder holding
# qt-6.4.2-mingw-w64-x86_64.tar.xz and mingw-w64-x86_64-deps/), otherwise built here from
# their sources: Debian's source packages, and the upstream releases of shapelib and pxlib
# where a mirror serves only the Debian description of their sources. Qt takes about 54
# CPU-minutes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=$1
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
jobs=$(nproc)
mingw=x86_64-w64-mingw32

have_qt() { [ -x "$cache/qt6-mingw/bin/qt-cmake" ]; }
have_deps() {
    [ -f "$cache/deps/lib/libxlsxwriter.a" ] && [ -f "$cache/deps/lib/libshp.a" ] &&
        [ -f "$cache/deps/lib/libpx.a" ] && [ -f "$cache/deps/src/sqlite/sqlite3.c" ]
}

# Debian's source packages, fetched through a private list so that the machine's own
# sources need no deb-src line.
debian_source() {
    local work=$1 package=$2
    local apt=$work/apt
    mkdir -p "$apt/lists/partial" "$apt/archives/partial"
    echo "deb-src http://deb.debian.org/debian bookworm main" > "$apt/sources.list"
    local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
                   -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt")
    [ -f "$apt/updated" ] || { apt-get "${options[@]}" update && touch "$apt/updated"; }
    (cd "$work" && apt-get "${options[@]}" source "$package")
}

build_qt() {
    local work=$cache/work/qt
    rm -rf "$work" && mkdir -p "$work"
    debian_source "$work" qt6-base
    local tree
    tree=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
    (cd "$tree" && patch -p1 < "$here/qt/qt-printsupport-directwrite.patch")
    # Debian's source lacks the Wintab headers the windows plugin includes for tablets.
    cmake -G Ninja -S "$tree" -B "$work/build" \
        -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" -DCMAKE_CROSSCOMPILING_EMULATOR= \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$cache/qt6-mingw" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_dbus=OFF -DFEATURE_sql=OFF \
        -DFEATURE_network=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=OFF \
        -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF -DFEATURE_icu=OFF -DFEATURE_openssl=OFF \
        -DFEATURE_jpeg=OFF -DFEATURE_tabletevent=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF \
        -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
        -DFEATURE_system_doubleconversion=OFF -DFEATURE_freetype=ON -DFEATURE_harfbuzz=ON \
        -DFEATURE_printsupport=ON -DFEATURE_widgets=ON
    cmake --build "$work/build" -j "$jobs"
    cmake --install "$work/build"
    rm -rf "$work"
}

build_sqlite() {
    local work=$cache/work/sqlite
    rm -rf "$work" && mkdir -p "$work"
    debian_source "$work" sqlite3
    local tree
    tree=$(find "$work" -maxdepth 1 -type d -name 'sqlite3-*' | head -1)
    (cd "$tree" && ./configure > /dev/null && make sqlite3.c > /dev/null)
    mkdir -p "$cache/deps/src/sqlite"
    cp "$tree/sqlite3.c" "$tree/sqlite3.h" "$cache/deps/src/sqlite/"
}

cmake_static() {
    local tree=$1; shift
    cmake -G Ninja -S "$tree" -B "$tree/build-mingw" \
        -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" -DCMAKE_CROSSCOMPILING_EMULATOR= \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$cache/deps" \
        -DBUILD_SHARED_LIBS=OFF "$@"
    cmake --build "$tree/build-mingw" -j "$jobs"
    cmake --install "$tree/build-mingw"
}

build_xlsxwriter() {
    local work=$cache/work/xlsxwriter
    rm -rf "$work" && mkdir -p "$work"
    debian_source "$work" libxlsxwriter
    cmake_static "$(find "$work" -maxdepth 1 -type d -name 'libxlsxwriter-*' | head -1)" \
        -DZLIB_ROOT=/usr/$mingw
}

# Debian's source package where the mirror has it whole, else the same release upstream.
debian_or_upstream() {
    local work=$1 package=$2 url=$3
    mkdir -p "$work"
    if ! debian_source "$work" "$package"; then
        (cd "$work" && curl -fsSL "$url" | tar xz)
    fi
}

build_shapelib() {
    local work=$cache/work/shapelib
    rm -rf "$work"
    debian_or_upstream "$work" shapelib https://download.osgeo.org/shapelib/shapelib-1.5.0.tar.gz
    local tree=$work/shapelib-1.5.0
    mkdir -p "$cache/deps/lib" "$cache/deps/include"
    (cd "$work" &&
        "${mingw}-gcc-posix" -O2 -c "$tree/shpopen.c" "$tree/dbfopen.c" "$tree/safileio.c" \
            "$tree/shptree.c" "$tree/sbnsearch.c" -I"$tree" &&
        "${mingw}-ar" rcs "$cache/deps/lib/libshp.a" ./*.o)
    cp "$tree/shapefil.h" "$cache/deps/include/"
}

build_pxlib() {
    local work=$cache/work/pxlib
    rm -rf "$work"
    debian_or_upstream "$work" pxlib https://downloads.sourceforge.net/project/pxlib/pxlib/0.6.8/pxlib-0.6.8.tar.gz
    local tree=$work/pxlib-0.6.8
    (cd "$tree" && ./configure --host=$mingw CC=${mingw}-gcc-posix --prefix="$cache/deps" \
        --disable-shared --enable-static --without-gsf --with-iconv=no > /dev/null &&
        make -j "$jobs" > /dev/null && make install > /dev/null)
}

if ! have_qt || ! have_deps; then
    ready=${DRAVIN_WINDOWS_READY:-}
    if [ -n "$ready" ] && [ -f "$ready/qt-6.4.2-mingw-w64-x86_64.tar.xz" ]; then
        echo "Windows libraries: unpacking the ready copy in $ready"
        have_qt || tar xJf "$ready/qt-6.4.2-mingw-w64-x86_64.tar.xz" -C "$cache"
        have_deps || { rm -rf "$cache/deps" && cp -r "$ready/mingw-w64-x86_64-deps" "$cache/deps" &&
                       chmod -R u+w "$cache/deps"; }
    else
        echo "Windows libraries: building them from source into $cache (Qt takes long)"
        have_qt || build_qt
        [ -f "$cache/deps/src/sqlite/sqlite3.c" ] || build_sqlite
        [ -f "$cache/deps/lib/libxlsxwriter.a" ] || build_xlsxwriter
        [ -f "$cache/deps/lib/libshp.a" ] || build_shapelib
        [ -f "$cache/deps/lib/libpx.a" ] || build_pxlib
        rm -rf "$cache/work"
    fi
fi
# A library that marks its functions for export would have the program's one library export
# them too: the marks go, the code stays.
${mingw}-objcopy --remove-section=.drectve "$cache/deps/lib/libshp.a"
# The JSON headers are Debian's own, the same as the Linux build's.
mkdir -p "$cache/deps/include/json"
cp -r /usr/include/nlohmann "$cache/deps/include/json/"
