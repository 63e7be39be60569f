#!/usr/bin/env bash
# A font of 16-row glyphs 0x1A5 bytes into a file, opened with --offset and --glyph-height: the title names
# both, the view is eight rows of 16-row cells equal to the pixel model, the wheel moves one such row, a click
# shows the glyph centred in the inspector with the file offsets of its 16 bytes, the copies are what is
# shown, and "1:1" keeps the same row at the top.
source "$(dirname "$0")/lib.sh"
[ -x "${E2E_STATUS:-}" ] || e2e_fail "E2E_STATUS is not set to an executable"
e2e_setup

rom=$E2E_DIR/work/font.rom
e2e_make_rom $((0x1A5 + 6200)) "$rom"
sixteen=(--offset 0x1A5 --glyph-height 16)

e2e_launch "$CHARGAZE" "${sixteen[@]}" "$rom"
e2e_wait_window "$E2E_APP_PID" "Chargaze V1.82 - font.rom @ 0x1A5 (8x16)" 30
E2E_MAIN=$E2E_FOUND
e2e_log "ok: the title names the offset and the glyph height"
e2e_geometry "$E2E_MAIN"
# Eight rows of 16-pixel glyphs at 2:1 under the menu bar.
E2E_MENU_H=$((GH - 256))
[ "$GW" = 530 ] && [ "$E2E_MENU_H" -gt 0 ] || e2e_fail "main window ${GW}x${GH}, expected 530 wide over a 256-pixel view"
view=$(e2e_client_geometry 512 256)
e2e_expect_screen "$(e2e_expected start.png "$rom" "${sixteen[@]}" --window 0)" "$view" \
    "the sheet of the file from 0x1A5 on, 16 rows a glyph" 45

# One notch down: one cell row of 32 zoomed pixels.
xdotool mousemove $((GX + 200)) $((GY + E2E_MENU_H + 100)) click 5
e2e_expect_screen "$(e2e_expected row1.png "$rom" "${sixteen[@]}" --window 32)" "$view" "the view one row down"

# Column 5 of the third row in view: glyph (5, 3), file bytes 0x1A5 + (3 * 32 + 5) * 16 = 0x7F5 on.
e2e_click $((GX + 5 * 16 + 5)) $((GY + E2E_MENU_H + 2 * 32 + 5))
e2e_wait_until 45 "the inspector window" e2e_find_inspector
e2e_geometry "$E2E_INSPECTOR"
[ "$GW" = 128 ] && [ "$GH" -gt 128 ] || e2e_fail "inspector ${GW}x${GH}, expected 128 wide over a status bar"
glyph=$(e2e_expected glyph.png "$rom" "${sixteen[@]}" --glyph 5 3)
e2e_expect_screen "$glyph" "128x128+${GX}+${GY}" "the inspector shows glyph (5,3) at 8x, centred"

range=$E2E_DIR/range.png neighbour=$E2E_DIR/neighbour.png
"$E2E_STATUS" $'0x007F5 - 0x00804\nglyph 127' "$range" || e2e_fail "status_picture failed"
"$E2E_STATUS" $'0x007F6 - 0x00805\nglyph 127' "$neighbour" || e2e_fail "status_picture failed"
! e2e_same "$range" "$neighbour" || e2e_fail "the status pictures of two ranges do not differ"
e2e_expect_screen "$range" "128x$((GH - 128))+${GX}+$((GY + 128))" "the status names 0x007F5 - 0x00804, glyph 127"

e2e_choose Edit "Copy character"
e2e_expect_clipboard image/png "$glyph" "Copy character"
e2e_choose Edit "Copy window"
e2e_expect_clipboard image/png "$(e2e_expected window.png "$rom" "${sixteen[@]}" --window 32)" "Copy window"

e2e_choose Options Zoom "1:1"
e2e_wait_until 45 "the window at 1:1" e2e_main_size_is "274x$((128 + E2E_MENU_H))"
e2e_expect_screen "$(e2e_expected row1-1to1.png "$rom" "${sixteen[@]}" --zoom 1 --window 16)" \
    "$(e2e_client_geometry 256 128)" "1:1 keeps row 1 at the top"

"$E2E_SEND_DELETE" "$E2E_MAIN"
e2e_wait_exit "$E2E_APP_PID"
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "the close box ended the viewer with code $E2E_EXIT_CODE"
