#!/usr/bin/env bash
# Ctrl+E on the real viewer: pressed in the main window, and again with the inspector active, it opens the
# save dialog; the name typed there gets the font shown, the same file --export writes for that file and
# glyph height.
source "$(dirname "$0")/lib.sh"
e2e_setup
work=$E2E_DIR/work
rom=$work/font.rom
# Its 256 glyphs after the 4-byte header, cut from a file: a head cutting a pipe short would end the writer
# before it with SIGPIPE, which pipefail counts as a failure.
zcat /usr/share/consolefonts/Lat15-VGA16.psf.gz >"$work/font.psf"
head -c 4100 "$work/font.psf" | tail -c 4096 >"$rom"
[ "$(stat -c %s "$rom")" = 4096 ] || e2e_fail "no console font to make the ROM of (scripts/setup --tests)"
mkdir "$work/cli"

e2e_launch "$CHARGAZE" --glyph-height 16 "$rom"
e2e_wait_window "$E2E_APP_PID" "Chargaze V1.82 - font.rom (8x16)" 60
E2E_MAIN=$E2E_FOUND

# write_font WINDOW NAME: Ctrl+E with WINDOW focused, NAME typed over the name the dialog offers, Return.
write_font() {
    local window=$1 name=$2 dialog
    xdotool windowfocus --sync "$window"
    xdotool key ctrl+e
    e2e_wait_window "$E2E_APP_PID" "Write the font to"
    dialog=$E2E_FOUND
    xdotool windowfocus --sync "$dialog"
    xdotool key ctrl+a
    xdotool type --delay 2 "$work/$name"
    e2e_return_until_gone "$dialog"
    written() { [ -s "$work/$name" ]; }
    e2e_wait_until 20 "$name to be written" written
    "$CHARGAZE" --glyph-height 16 --export "$work/cli/$name" "$rom"
    cmp -s "$work/$name" "$work/cli/$name" || e2e_fail "$name is not what --export writes"
    e2e_log "ok: Ctrl+E wrote $name"
}

write_font "$E2E_MAIN" shown.bdf

e2e_geometry "$E2E_MAIN"
e2e_click $((GX + 20)) $((GY + GH - 100))
e2e_wait_until 45 "the inspector window" e2e_find_inspector
write_font "$E2E_INSPECTOR" shown.psf
