#!/usr/bin/env bash
# Installs the build in $1 into a temporary prefix, then checks that the program, the desktop entry, the
# metainfo and both icons are in their standard places, agree on one id, and pass the desktop validators.
set -euo pipefail
build=$1
id=io.github.chargaze.Chargaze
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for f in bin/chargaze share/man/man1/chargaze.1 \
         share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/48x48/apps/$id.png \
         share/icons/hicolor/scalable/apps/$id.svg; do
  [ -s "$prefix/$f" ] || fail "$f is not installed"
done
[ -x "$prefix/bin/chargaze" ] || fail "bin/chargaze is not executable"
for helper in chargaze-headless chargaze-viewer; do
  [ -x "$prefix/libexec/chargaze/$helper" ] || fail "libexec/chargaze/$helper is not installed"
done

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli rejects the metainfo"

# The entry starts the installed program with the one file it is given and names the installed icon.
grep -qx 'Exec=chargaze %f' "$desktop" || fail "Exec is not 'chargaze %f'"
grep -qx "Icon=$id" "$desktop" || fail "Icon is not $id"
grep -qx 'Categories=Graphics;Viewer;' "$desktop" || fail "Categories are not Graphics and Viewer"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $id.desktop"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo id is not $id"

# A PNG's signature, then its header chunk with the width and height as big-endian 32-bit numbers.
png=$prefix/share/icons/hicolor/48x48/apps/$id.png
[ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the 48x48 icon is not a PNG"
[ "$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')" = "0 0 0 48 0 0 0 48" ] ||
  fail "the 48x48 icon is not 48x48"

# The installed program answers without a display.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$prefix/bin/chargaze" --version) ||
  fail "the installed program fails on --version"
[ "$version" = "Chargaze V1.82" ] || fail "--version printed '$version'"
# For a window it becomes the installed viewer program, which is the one that says there is no display.
refusal=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$prefix/bin/chargaze" 2>&1 >/dev/null) &&
  fail "the installed program started without a display"
grep -q '^chargaze: no display to show the viewer on' <<<"$refusal" ||
  fail "the installed program did not reach the viewer: $refusal"

# The manual page formats without a warning and describes every option that --help lists.
manual=$prefix/share/man/man1/chargaze.1
warnings=$(groff -man -Tutf8 -ww -z "$manual" 2>&1) || fail "groff cannot format the manual page"
[ -z "$warnings" ] || fail "groff warns on the manual page: $warnings"
text=$(MANWIDTH=200 man -l "$manual" 2>/dev/null | col -b)
options=$("$prefix/bin/chargaze" --help | sed -n '/^Options:/,/^$/p' | grep -o -- '--[a-z-]*')
[ -n "$options" ] || fail "--help lists no option"
for option in $options; do
  grep -q -- "$option" <<<"$text" || fail "the manual page does not describe $option"
done

[ "$failures" -eq 0 ] || exit 1
echo "installed and valid"
