#!/usr/bin/env bash
# A click on a glyph opens the inspector beside the main window with the glyph magnified to 128x128; it
# follows "Flip vertical". "Copy character", "Copy window" and "Copy all" chosen by mouse each offer the
# picture as image/png and image/bmp, equal pixel for pixel to what the viewer shows. The close box ends
# the viewer with code 0 while the inspector is open.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start_on_new_rom 4096 glyphs.rom
e2e_geometry "$E2E_MAIN"
main_right=$((GX + GW)) main_top=$GY
# One row down, then column 3 of the third row in view: the glyph in row 3.
xdotool mousemove $((GX + 200)) $((GY + E2E_MENU_H + 60)) click 5
e2e_expect_screen "$(e2e_expected view16.png "$rom" --window 16)" "$view" "the view one row down"
e2e_click $((GX + 3 * 16 + 5)) $((GY + E2E_MENU_H + 2 * 16 + 5))

e2e_wait_until 45 "the inspector window" e2e_find_inspector
e2e_geometry "$E2E_INSPECTOR"
[ "$GX,$GY" = "$main_right,$main_top" ] || e2e_fail "inspector at ($GX,$GY), expected beside the main window at ($main_right,$main_top)"
[ "$GW" = 128 ] && [ "$GH" -gt 128 ] || e2e_fail "inspector ${GW}x${GH}, expected 128 wide over a status bar"
picture="128x128+${GX}+${GY}"
glyph=$(e2e_expected glyph.png "$rom" --glyph 3 3)
e2e_expect_screen "$glyph" "$picture" "the inspector shows glyph (3,3) magnified"

e2e_choose Options "Flip vertical"
flipped=$(e2e_expected glyph-flipped.png "$rom" --glyph 3 3 --mirror-bits)
e2e_expect_screen "$flipped" "$picture" "the inspector follows Flip vertical"
e2e_expect_screen "$(e2e_expected view16-flipped.png "$rom" --window 16 --mirror-bits)" "$view" "the sheet flipped"

e2e_choose Edit "Copy character"
e2e_expect_clipboard image/png "$flipped" "Copy character"
e2e_expect_clipboard image/bmp "$flipped" "Copy character"
targets=$(e2e_clip_targets)
grep -qx image/png <<<"$targets" && grep -qx image/bmp <<<"$targets" ||
    e2e_fail "the clipboard offers $(tr '\n' ' ' <<<"$targets"), not image/png and image/bmp"
e2e_log "ok: TARGETS lists image/png and image/bmp"

window=$(e2e_expected window16-flipped.png "$rom" --window 16 --mirror-bits)
e2e_choose Edit "Copy window"
e2e_expect_clipboard image/png "$window" "Copy window one row down"
e2e_expect_clipboard image/bmp "$window" "Copy window one row down"

all=$(e2e_expected all-flipped.png "$rom" --sheet --mirror-bits)
e2e_choose Edit "Copy all"
e2e_expect_clipboard image/png "$all" "Copy all"
e2e_expect_clipboard image/bmp "$all" "Copy all"

"$E2E_SEND_DELETE" "$E2E_MAIN"
e2e_wait_exit "$E2E_APP_PID"
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "the close box with the inspector open ended the viewer with code $E2E_EXIT_CODE"
e2e_log "ok: the close box ends the viewer with code 0 while the inspector is open"
