#!/usr/bin/env bash
# The Windows build used under Wine as an engineer meets it: the setup program installs
# silently; the installed dravin-cli.exe makes, loads, computes, prints and exports the demo
# study in Greek-named folders, and its printed table reads as the Linux build's; the
# installed window starts on the demo study, is photographed and closes; the uninstaller
# takes the program away and leaves the studies.
#   packaging/windows/check-under-wine.sh WINDOWS-BUILD LINUX-BUILD [PICTURE.png]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
win=$(cd "$1" && pwd)
linux=$(cd "$2" && pwd)
picture=${3:-$win/wine-window.png}
work=$win/wine-check
rm -rf "$work" && mkdir -p "$work"
fail() { echo "check-under-wine: $*" >&2; exit 1; }
step() { echo "== $*"; }

export WINEPREFIX=$work/prefix WINEDEBUG=-all LANG=el_GR.UTF-8 LC_ALL=el_GR.UTF-8
wine wineboot -i > /dev/null 2>&1

step "setup program, silently"
setup=$(ls "$win"/dravin-*-win64.exe)
wine "$setup" /S
wineserver -w
program="$WINEPREFIX/drive_c/Program Files/Dravin"
for f in dravin.exe dravin.dll dravin-cli.exe DB2/DrvFloor.DB HLP/Contents.html \
         DOC/winDravinBook.pdf fonts/LiberationSans-Regular.ttf platforms/qwindows.dll; do
    [ -f "$program/$f" ] || fail "the setup program did not install $f"
done
wine reg query 'HKLM\Software\Classes\Dravin.Study\shell\open\command' | grep -q 'dravin.exe' ||
    fail "the .DVT file type does not open dravin.exe"
find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name 'Πίνακας Χιλιοστών.lnk' | grep -q . ||
    fail "no Start-menu entry «Πίνακας Χιλιοστών»"

step "the installed dravin-cli.exe on the demo study"
studies=$work/Μελέτες\ Οικοδομών
mkdir -p "$studies" "$work/linux"
cli() { wine "$program/dravin-cli.exe" "$@"; }
cli new --studies-dir "$studies" --study ΝΕΑ > /dev/null
cli load --studies-dir "$studies" --study ΠΟΛΥΚΑΤΟΙΚΙΑ "$src/data/demo/demo-study.json"
cli compute --studies-dir "$studies" --study ΠΟΛΥΚΑΤΟΙΚΙΑ
cli report --studies-dir "$studies" --study ΠΟΛΥΚΑΤΟΙΚΙΑ --variant 1 --pdf "$studies/πίνακας.pdf"
cli export --studies-dir "$studies" --study ΠΟΛΥΚΑΤΟΙΚΙΑ --format xlsx -o "$studies/πίνακας.xlsx"
[ -f "$studies/ΠΟΛΥΚΑΤΟΙΚΙΑ.DVT" ] || fail "the study's files do not carry its Greek name"

step "the printed table reads as the Linux build's"
"$linux/bin/dravin-cli" load --studies-dir "$work/linux" --study ΠΟΛΥΚΑΤΟΙΚΙΑ \
    "$src/data/demo/demo-study.json" > /dev/null
"$linux/bin/dravin-cli" report --studies-dir "$work/linux" --study ΠΟΛΥΚΑΤΟΙΚΙΑ --variant 1 \
    --pdf "$work/linux/πίνακας.pdf" > /dev/null
pdftotext -layout "$studies/πίνακας.pdf" "$work/windows.txt"
pdftotext -layout "$work/linux/πίνακας.pdf" "$work/linux.txt"
grep -q 'ΠΟΛΥΚΑΤΟΙΚΙΑ\|Υπόγειο' "$work/windows.txt" || fail "the printed table has no Greek text"
diff -u "$work/linux.txt" "$work/windows.txt" || fail "the printed tables differ"
/usr/bin/python3 - "$studies/πίνακας.xlsx" <<'PY'
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
cells = [c.value for s in book.worksheets for r in s.iter_rows() for c in r if c.value is not None]
assert any(isinstance(v, str) and "Υπόγειο" in v for v in cells), "no Greek text in the workbook"
assert any(isinstance(v, float) for v in cells), "no numbers in the workbook"
PY

step "the installed window on the demo study"
display=:$((70 + RANDOM % 20))
Xvfb "$display" -screen 0 1280x900x24 > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2> /dev/null || true; wineserver -k 2> /dev/null || true' EXIT
export DISPLAY=$display
sleep 2
wine "$program/dravin.exe" "$studies/ΠΟΛΥΚΑΤΟΙΚΙΑ.DVT" &
running=$!
window=""
for _ in $(seq 60); do
    window=$(xdotool search --onlyvisible --name 'ΠΟΛΥΚΑΤΟΙΚΙΑ' 2> /dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 1
done
[ -n "$window" ] || fail "the installed window did not show the demo study"
sleep 3
import -window "$window" "$picture"
# Closed as the user closes a window, with Alt+F4.
xdotool windowfocus --sync "$window" 2> /dev/null || true
xdotool key --window "$window" alt+F4
for _ in $(seq 30); do
    kill -0 "$running" 2> /dev/null || break
    sleep 1
done
! kill -0 "$running" 2> /dev/null || fail "the installed window did not close"
kill $xvfb 2> /dev/null || true

step "uninstaller"
wine "$program/Uninstall.exe" /S
wineserver -w
sleep 2
[ ! -f "$program/dravin.exe" ] || fail "the uninstaller left the program"
[ -f "$studies/ΠΟΛΥΚΑΤΟΙΚΙΑ.DVT" ] || fail "the uninstaller took the studies"
echo "check-under-wine: all well; the window is in $picture"
