#!/usr/bin/env bash
# The program a user starts names no Qt library at all; the headless program names Qt Core and none of Qt
# GUI, Qt Widgets, xcb or X11, so an export or a font search loads none of them (the viewer program does).
# Usage: check_headless_links.sh PROGRAM HEADLESS_PROGRAM VIEWER_PROGRAM
set -euo pipefail
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
program=$(needed "$1")
headless=$(needed "$2")
viewer=$(needed "$3")
echo "$(basename "$1") needs:" $program
echo "$(basename "$2") needs:" $headless
gui='^lib(Qt6Gui|Qt6Widgets|xcb|X11)\.so'
# The same patterns find what they look for in the viewer program, which must name them.
grep -qE "$gui" <<<"$viewer" && grep -qx 'libQt6Core.so.6' <<<"$viewer" ||
  { echo "FAIL: the patterns find nothing in the viewer program"; exit 1; }
if grep -E '^libQt6' <<<"$program"; then echo "FAIL: the program a user starts names Qt"; exit 1; fi
grep -qx 'libQt6Core.so.6' <<<"$headless" || { echo "FAIL: the headless program does not name Qt Core"; exit 1; }
if grep -E "$gui" <<<"$headless"; then echo "FAIL: the headless program names a GUI library"; exit 1; fi
echo "no Qt to start, Qt Core alone without a window"
