#!/usr/bin/env bash
# The README's "Fonts out of a ROM", replayed: the font hidden in firmware.bin is written as a console font,
# which kbd's psfxtable reads with every glyph at its code, and as a BDF, which bdftopcf and mkfontdir turn
# into a font folder; on the test's own X server `xset +fp` adds it, xlsfonts lists it and an X client draws
# a line of text with it exactly as the tests' model of the ROM's glyphs says.
source "$(dirname "$0")/lib.sh"
for tool in psfxtable bdftopcf mkfontdir xset xlsfonts; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is not installed (scripts/setup --tests installs it)"
done
[ -x "${E2E_DRAW_TEXT:-}" ] || e2e_fail "E2E_DRAW_TEXT is not set to an executable"
font=/usr/share/consolefonts/Lat15-VGA16.psf.gz
[ -r "$font" ] || e2e_fail "$font is missing (scripts/setup --tests installs console-setup-linux)"
e2e_setup
cd "$E2E_DIR/work"
# The X client that draws the text connects first and waits for the font: a bare Xvfb whose last client
# leaves starts afresh and forgets its font path, where a desktop keeps clients connected.
name=-chargaze-firmware-medium-r-normal--16-160-72-72-c-80-iso10646-1
text='Hello, ROM 0123 @~'
"$E2E_DRAW_TEXT" "$name" "$text" >drawn.txt 2>"$E2E_DIR/draw_text.log" &
E2E_APP_PIDS+=($!)
connected() { grep -qx connected drawn.txt; }
e2e_wait_until 30 "the X client to connect" connected

# The file of "Reading a font inside a larger file".
head -c 1001 /dev/urandom >firmware.bin
zcat "$font" >font.psf
head -c 4100 font.psf | tail -c 4096 >>firmware.bin
head -c 70000 /dev/urandom >>firmware.bin

"$CHARGAZE" --offset auto --export firmware.psf firmware.bin
psfxtable -i firmware.psf -ot firmware.txt
grep -qP '^0x041\tU\+0041$' firmware.txt || e2e_fail "psfxtable does not find U+0041 at 0x041: $(head -n 80 firmware.txt | tail -n 20)"
[ "$(grep -cP '^0x[0-9a-f]{3}\tU\+[0-9a-f]{4}$' firmware.txt)" -eq 256 ] ||
    e2e_fail "psfxtable does not find 256 glyphs at their codes"
e2e_log "ok: psfxtable reads the console font"

"$CHARGAZE" --offset auto --export firmware.bdf firmware.bin
mkdir -p fonts && bdftopcf -o fonts/firmware.pcf firmware.bdf && mkfontdir fonts
xset +fp "$PWD/fonts" && xset fp rehash
xlsfonts -fn '-chargaze-*' | grep -qx -- "$name" || e2e_fail "xlsfonts lists '$(xlsfonts -fn '-chargaze-*' 2>&1)'"
e2e_log "ok: xlsfonts lists $name"

"$E2E_EXPECTED" firmware.bin "$E2E_DIR/text.png" --offset 0x3E9 --glyph-height 16 --text "$text"
e2e_expect_screen "$E2E_DIR/text.png" "$((${#text} * 8))x16+0+0" "the text drawn in the font"
