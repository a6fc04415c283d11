#!/usr/bin/env bash
# Builds the Windows program on Debian with mingw-w64 and makes its setup program.
#   packaging/windows/build.sh [build folder]        (default: build-windows)
# The libraries it needs are made once into DRAVIN_WINDOWS_CACHE (default
# ~/.cache/dravin-windows); see build-deps.sh. The setup program lands in the build folder.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$src/build-windows}
cache=${DRAVIN_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/dravin-windows}
"$src/packaging/windows/build-deps.sh" "$cache"
cache=$(cd "$cache" && pwd)
# Optimised as the Linux build is (RelWithDebInfo), so that both compute with the same code;
# the setup program strips what it installs.
"$cache/qt6-mingw/bin/qt-cmake" -G Ninja -S "$src" -B "$build" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$src/packaging/windows/toolchain.cmake" \
    -DDRAVIN_WINDOWS_DEPS="$cache/deps" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDRAVIN_BUILD_BENCH=OFF ${DRAVIN_WINDOWS_CMAKE_ARGS:-}
cmake --build "$build"
(cd "$build" && cpack -G NSIS)
