#!/usr/bin/env bash
# The program a user starts needs Qt Core alone: none of Qt GUI, Qt Widgets, xcb or X11 is among the
# libraries it names, so an export or a font search loads none of them (the viewer program does).
# Usage: check_headless_links.sh PROGRAM VIEWER_PROGRAM
set -euo pipefail
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
program=$(needed "$1")
viewer=$(needed "$2")
echo "$(basename "$1") needs:" $program
grep -qx 'libQt6Core.so.6' <<<"$program" || { echo "FAIL: it does not name Qt Core"; exit 1; }
# The same check on the viewer program, which must name them, shows the pattern finds what it looks for.
pattern='^lib(Qt6Gui|Qt6Widgets|xcb|X11)\.so'
grep -qE "$pattern" <<<"$viewer" || { echo "FAIL: the pattern finds nothing in the viewer program"; exit 1; }
if grep -E "$pattern" <<<"$program"; then
  echo "FAIL: it names a GUI library"
  exit 1
fi
echo "Qt Core alone"
