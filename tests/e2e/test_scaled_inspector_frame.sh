#!/usr/bin/env bash
# Under a real window manager (openbox) at screen scale factors 1, 1.5 and 2: the inspector's frame opens
# against the main frame's right edge with the tops level, the frame's widths read in the screen's pixels
# and placed in Qt's logical ones.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start_wm

rom=$E2E_DIR/work/scaled.rom
e2e_make_rom 4096 "$rom"

# Each factor as given and the whole factor the viewer settles it to.
for setting in "1 1" "1.5 2" "2 2"; do
    read -r factor whole <<<"$setting"
    # At 1:1, so the main window and the inspector fit side by side on the screen at factor 2 too.
    e2e_launch env QT_SCREEN_SCALE_FACTORS=$factor "$CHARGAZE" --zoom 1 "$rom"
    e2e_wait_window "$E2E_APP_PID" "Chargaze V1.82 - scaled.rom" 30
    E2E_MAIN=$E2E_FOUND
    e2e_wait_until 30 "factor $factor: the main window's frame extents" e2e_frame "$E2E_MAIN"
    e2e_geometry "$E2E_MAIN"
    e2e_click $((GX + 20)) $((GY + GH - 20))
    e2e_wait_until 45 "factor $factor: the inspector window" e2e_find_inspector
    e2e_wait_until 30 "factor $factor: the inspector's frame extents" e2e_frame "$E2E_INSPECTOR"
    IX=$FX IY=$FY
    e2e_frame "$E2E_MAIN"
    e2e_log "factor $factor: main frame ${FW}x${FH}+${FX}+${FY} (borders $FL $FR $FT $FB), inspector at ($IX,$IY)"
    [ "$IY" = "$FY" ] || e2e_fail "factor $factor: the inspector's frame top is at $IY, the main frame's at $FY"
    # A border of an odd number of screen pixels is half a logical pixel at factor 2, which Qt rounds in the
    # main window's frame: the frames may then lie up to one logical pixel apart, never more; at 1, none.
    gap=$((IX - (FX + FW)))
    [ "${gap#-}" -le $((whole - 1 ? whole : 0)) ] ||
        e2e_fail "factor $factor: inspector frame at x $IX, expected against the main frame's right edge at $((FX + FW))"
    e2e_log "ok: factor $factor: the inspector's frame against the main frame's right edge ($gap), tops level"
    "$E2E_SEND_DELETE" "$E2E_MAIN"
    e2e_wait_exit "$E2E_APP_PID"
    [ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "factor $factor: the close box ended the viewer with code $E2E_EXIT_CODE"
done
