#!/bin/sh
# Runs a Windows program of the build under Wine (the build's tools, the tests), finding the
# DLLs in the build's program folder (first argument).
bin=$1
shift
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEPATH="Z:$(printf '%s' "$bin" | tr / '\\')"
exec wine "$@"
