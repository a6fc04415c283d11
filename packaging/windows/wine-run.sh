#!/bin/sh
# Runs a Windows program of the build under Wine (the build's tools, the tests), finding the
# DLLs in the build's program folder (first argument). The Wine prefix is made on first use,
# once, however many runs start together.
bin=$1
shift
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEPATH="Z:$(printf '%s' "$bin" | tr / '\\')"
prefix=${WINEPREFIX:-$HOME/.wine}
if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$(dirname "$prefix")"
    flock "$prefix.lock" sh -c '[ -f "$1/system.reg" ] || WINEPREFIX="$1" wine wineboot -i > /dev/null 2>&1' \
        sh "$prefix"
fi
exec wine "$@"
