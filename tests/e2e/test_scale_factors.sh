#!/usr/bin/env bash
# At the fractional screen scales a desktop sets (QT_SCREEN_SCALE_FACTORS 1.25, 1.5, 1.75) the viewer
# settles on a whole factor (1, 2, 2): at both zooms the window is its logical size times that factor and
# the sheet view and the inspector's picture are the expected pictures enlarged by it, each ROM pixel a
# whole square of screen pixels.
source "$(dirname "$0")/lib.sh"
e2e_setup

e2e_main_width_is() {
    e2e_geometry "$E2E_MAIN"
    [ "$GW" = "$1" ]
}

rom=$E2E_DIR/work/scale.rom
e2e_make_rom 4096 "$rom"

for setting in "1.25 1" "1.5 2" "1.75 2"; do
    read -r factor whole <<<"$setting"
    for zoom in 2 1; do
        what="factor $factor, zoom $zoom"
        e2e_launch env QT_SCREEN_SCALE_FACTORS=$factor "$CHARGAZE" "$rom" --zoom "$zoom"
        e2e_wait_window "$E2E_APP_PID" "Chargaze V1.82 - scale.rom" 30
        E2E_MAIN=$E2E_FOUND

        # The view fills the window's width but for the scroll bar's strip and ends at its bottom.
        view_w=$((256 * zoom)) view_h=$((64 * zoom)) window_w=$((256 * zoom + 18))
        e2e_wait_until 30 "$what: the window $window_w x $whole pixels wide" e2e_main_width_is $((window_w * whole))
        expected=$E2E_DIR/view-$factor-$zoom.png
        convert "$(e2e_expected "model-$factor-$zoom.png" "$rom" --zoom "$zoom" --window 0)" \
            -sample "$((whole * 100))%" "$expected"
        view="$((view_w * whole))x$((view_h * whole))+${GX}+$((GY + GH - view_h * whole))"
        e2e_expect_screen "$expected" "$view" "$what: the sheet view, each pixel $whole x $whole"

        # The glyph in column 3 of the top row, magnified to 128 x 128 logical pixels.
        e2e_click $((GX + (3 * 8 * zoom + 2) * whole)) $((GY + GH - view_h * whole + 2 * whole))
        e2e_wait_until 45 "the inspector window" e2e_find_inspector
        e2e_geometry "$E2E_INSPECTOR"
        glyph=$E2E_DIR/glyph-$factor-$zoom.png
        convert "$(e2e_expected "model-glyph-$factor-$zoom.png" "$rom" --zoom "$zoom" --glyph 3 0)" \
            -sample "$((whole * 100))%" "$glyph"
        e2e_expect_screen "$glyph" "$((128 * whole))x$((128 * whole))+${GX}+${GY}" "$what: the inspector's picture"

        "$E2E_SEND_DELETE" "$E2E_MAIN"
        e2e_wait_exit "$E2E_APP_PID"
        [ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "$what: the close box ended the viewer with code $E2E_EXIT_CODE"
    done
done
