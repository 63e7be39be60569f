#!/usr/bin/env bash
# The README's worked example, replayed: a console font hidden 1001 bytes into random data is listed by
# --find-fonts at that byte with its height, and --offset auto shows exactly what the explicit offset and
# height show, the font's 256 glyphs and nothing after them. Runs with no display at all. $1 is the viewer.
set -euo pipefail
chargaze=$1
font=/usr/share/consolefonts/Lat15-VGA16.psf.gz
[ -r "$font" ] || { echo "FAIL: $font is missing (scripts/setup --tests installs console-setup-linux)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

head -c 1001 /dev/urandom >firmware.bin
# The 256 glyphs of 16 rows after the 4-byte header. Unpacked to a file first: a head cutting a pipe short
# would end the writer before it with SIGPIPE, which pipefail counts as a failure.
zcat "$font" >font.psf
head -c 4100 font.psf | tail -c 4096 >>firmware.bin
head -c 70000 /dev/urandom >>firmware.bin

listing=$("$chargaze" --find-fonts firmware.bin)
[ "$(head -n1 <<<"$listing")" = "$(printf 'offset\theight\tglyphs\tfirst\tlayout\tscore')" ] ||
    { echo "FAIL: the listing's header is '$(head -n1 <<<"$listing")'" >&2; exit 1; }
[ "$(sed -n 2p <<<"$listing" | cut -f1-5)" = "$(printf '0x3E9\t16\t256\t0x00\t8x16')" ] ||
    { echo "FAIL: the best candidate is not the font at 0x3E9 of 16 rows and 256 glyphs from 0x00 in 8x16:" >&2; echo "$listing" >&2; exit 1; }

"$chargaze" --offset auto --export auto.png firmware.bin
"$chargaze" --offset 0x3E9 --glyph-height 16 --glyphs 256 --export explicit.png firmware.bin
"$chargaze" --offset 0x3E9 --glyph-height 16 --export window.png firmware.bin
"$chargaze" --export plain.png firmware.bin
cmp -s auto.png explicit.png || { echo "FAIL: --offset auto shows something else than --offset 0x3E9 --glyph-height 16 --glyphs 256" >&2; exit 1; }
if cmp -s auto.png window.png; then echo "FAIL: --offset auto shows the bytes after the font too" >&2; exit 1; fi
if cmp -s auto.png plain.png; then echo "FAIL: the sheet at the font equals the sheet at 0" >&2; exit 1; fi
echo "the font at 0x3E9 listed and opened"
