#!/usr/bin/env bash
# Under a real window manager (openbox): the main window's frame opens centred in the work area, with the
# titles as given; the inspector's frame opens against the main frame's right edge with the tops aligned,
# at its left edge when the main window is at the right of the screen, and moved up into the screen when
# the main window reaches below its bottom-right corner.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start_wm

rom=$E2E_DIR/work/wm.rom
e2e_make_rom 4096 "$rom"
e2e_start_app "$rom"
e2e_wait_until 30 "the main window's frame extents" e2e_frame "$E2E_MAIN"
e2e_log "main window frame ${FW}x${FH}+${FX}+${FY} (borders $FL $FR $FT $FB)"

# The window is centred as it opens, 530 x 128 inside its frame, and then grows downward by the menu bar.
want_x=$((E2E_AREA_X + (E2E_AREA_W - (530 + FL + FR)) / 2))
want_y=$((E2E_AREA_Y + (E2E_AREA_H - (128 + FT + FB)) / 2))
[ "$FX,$FY" = "$want_x,$want_y" ] || e2e_fail "main frame at ($FX,$FY), expected centred at ($want_x,$want_y)"
e2e_log "ok: the main window's frame is centred at ($FX,$FY)"
[ "$FT" -gt "$FB" ] || e2e_fail "the window manager put no title bar on the main window (borders $FL $FR $FT $FB)"

visible_name() { xprop -id "$1" _NET_WM_VISIBLE_NAME 2>/dev/null | sed -n 's/^_NET_WM_VISIBLE_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
shown=$(visible_name "$E2E_MAIN")
[ "$shown" = "Chargaze V1.82 - wm.rom" ] || e2e_fail "the window manager shows the main title as \"$shown\""
e2e_log "ok: the window manager shows the title \"$shown\""

# e2e_open_inspector COLUMN: clicks the glyph in that column of the top row in view and waits for the
# inspector's frame; sets IX IY IW IH to it.
e2e_open_inspector() {
    e2e_geometry "$E2E_MAIN"
    e2e_click $((GX + $1 * 16 + 5)) $((GY + E2E_MENU_H + 5))
    e2e_wait_until 45 "the inspector window" e2e_find_inspector
    e2e_wait_until 30 "the inspector's frame extents" e2e_frame "$E2E_INSPECTOR"
    IX=$FX IY=$FY IW=$FW IH=$FH
    e2e_frame "$E2E_MAIN"
    [ "$IX" -ge "$E2E_AREA_X" ] && [ "$IY" -ge "$E2E_AREA_Y" ] &&
        [ $((IX + IW)) -le $((E2E_AREA_X + E2E_AREA_W)) ] && [ $((IY + IH)) -le $((E2E_AREA_Y + E2E_AREA_H)) ] ||
        e2e_fail "inspector frame ${IW}x${IH}+${IX}+${IY} is not wholly in the work area"
}

e2e_close_inspector() {
    "$E2E_SEND_DELETE" "$E2E_INSPECTOR"
    e2e_wait_gone "$E2E_INSPECTOR"
}

# e2e_move_main_frame X Y: puts the main window's frame at (X, Y).
e2e_move_main_frame() {
    e2e_frame "$E2E_MAIN"
    xdotool windowmove "$E2E_MAIN" $(($1 + FL)) $(($2 + FT))
    e2e_main_frame_at() { e2e_frame "$E2E_MAIN" && [ "$FX,$FY" = "$1,$2" ]; }
    e2e_wait_until 30 "the main frame to move to ($1,$2)" e2e_main_frame_at "$1" "$2"
}

e2e_open_inspector 3
[ "$IX,$IY" = "$((FX + FW)),$FY" ] ||
    e2e_fail "inspector frame at ($IX,$IY), expected against the main frame's right edge at ($((FX + FW)),$FY)"
e2e_log "ok: the inspector's frame touches the main frame's right edge, tops aligned"
e2e_geometry "$E2E_INSPECTOR"
e2e_expect_screen "$(e2e_expected glyph.png "$rom" --glyph 3 0)" "128x128+${GX}+${GY}" "the inspector shows glyph (3,0)"
# Both names given and empty: Qt alone would put the program's name there.
names=$(xprop -id "$E2E_INSPECTOR" _NET_WM_NAME WM_NAME 2>/dev/null)
[ "$names" = "$(printf '_NET_WM_NAME(UTF8_STRING) = \nWM_NAME(STRING) = ')" ] ||
    e2e_fail "the inspector's names are not empty: $names"
e2e_log "ok: the inspector has the empty title; the window manager shows \"$(visible_name "$E2E_INSPECTOR")\""
e2e_close_inspector

# At the right edge of the screen the inspector opens at the main window's left, tops aligned.
e2e_move_main_frame $((E2E_AREA_X + E2E_AREA_W - FW)) "$FY"
e2e_open_inspector 3
[ "$IX,$IY" = "$((FX - IW)),$FY" ] ||
    e2e_fail "inspector frame at ($IX,$IY), expected against the main frame's left edge at ($((FX - IW)),$FY)"
e2e_log "ok: at the right edge the inspector's frame touches the main frame's left edge, tops aligned"
e2e_close_inspector

# Past the bottom-right corner neither side has room; the inspector opens at the left, moved up just so
# far that its frame ends at the bottom of the work area.
e2e_move_main_frame $((E2E_AREA_X + E2E_AREA_W - FW)) $((E2E_AREA_Y + E2E_AREA_H - FH + 40))
e2e_open_inspector 3
[ "$IX,$((IY + IH))" = "$((FX - IW)),$((E2E_AREA_Y + E2E_AREA_H))" ] ||
    e2e_fail "inspector frame ${IW}x${IH}+${IX}+${IY}, expected at the main frame's left, ending at the bottom"
e2e_log "ok: past the bottom-right corner the inspector opens at the left, wholly on the screen"

"$E2E_SEND_DELETE" "$E2E_MAIN"
e2e_wait_exit "$E2E_APP_PID"
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "the close box ended the viewer with code $E2E_EXIT_CODE"
