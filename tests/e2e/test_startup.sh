#!/usr/bin/env bash
# Start-up: where the window opens and what it shows, the program's icon on it and on the inspector, which
# commands can be chosen, the About box, and the two ways to end the program ("Exit" and the main window's
# close box), each with exit code 0.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start_app
e2e_expect_icon "$E2E_MAIN" "the main window"

e2e_geometry "$E2E_MAIN"
[ "$GX,$GY" = "375,448" ] || e2e_fail "main window at ($GX,$GY), expected (375,448) on a 1280x1024 screen"
[ "${GW}x${GH}" = "530x$((128 + E2E_MENU_H))" ] ||
    e2e_fail "main window ${GW}x${GH}, expected 530 x (128 + menu bar $E2E_MENU_H)"

# Under the menu bar: the black 512x128 sheet, then the 18-pixel strip in the scroller's own colour.
convert -size 512x128 xc:black "$E2E_DIR/black-sheet.png"
e2e_expect_screen "$E2E_DIR/black-sheet.png" "$(e2e_client_geometry 512 128)" "the black 512x128 sheet under the menu bar"
e2e_shot "$E2E_DIR/startup.png"
strip=$("$E2E_PROBE" pixel "$E2E_DIR/startup.png" $((GX + 512)) $((GY + E2E_MENU_H)))
[ "$strip" != 000000 ] || e2e_fail "the strip right of the sheet is black"
convert -size 18x128 "xc:#$strip" "$E2E_DIR/strip.png"
e2e_expect_screen "$E2E_DIR/strip.png" "18x128+$((GX + 512))+$((GY + E2E_MENU_H))" "the 18-pixel strip, one colour"
# The screen around the window is the white root: the window is exactly 530 pixels wide and ends there.
for at in "$((GX + 530)) $((GY + 10))" "$((GX + 10)) $((GY + GH))" "$((GX - 1)) $((GY + 10))"; do
    # shellcheck disable=SC2086
    [ "$("$E2E_PROBE" pixel "$E2E_DIR/startup.png" $at)" = FFFFFF ] || e2e_fail "the window reaches past its size at ($at)"
done

# Which entries can be chosen before a ROM is loaded: only "Open", "Exit" and "About". The entries that
# open the submenus of "Options" are never disabled.
expect_enabled() {
    local want=$1 got
    shift
    e2e_menu "$@"
    got=$(printf '%s' "${E2E_ENABLED[@]}")
    [ "$got" = "$want" ] || e2e_fail "menu $* enabled pattern $got, expected $want"
    e2e_close_menus
    e2e_log "ok: menu $* enabled pattern $got"
}
expect_enabled 11 File
expect_enabled 000 Edit
expect_enabled 00111 Options
expect_enabled 00 Options Background
expect_enabled 00 Options Zoom
expect_enabled 00 Options Grid
expect_enabled 1 Help

# Choosing disabled entries and clicking the black sheet do nothing. The About box shown afterwards
# proves those clicks were handled before it.
e2e_menu Options Zoom 1:1
e2e_close_menus
e2e_menu Edit "Copy all"
e2e_close_menus
e2e_click $((GX + 100)) $((GY + E2E_MENU_H + 50))
e2e_choose Help About
e2e_wait_window "$E2E_APP_PID" About
about=$E2E_FOUND
e2e_geometry "$about"
e2e_shot "$E2E_DIR/about.png" "${GW}x${GH}+${GX}+${GY}"
[ "$("$E2E_PROBE" ink "$E2E_DIR/about.png")" -gt 50 ] || e2e_fail "the About box shows no text"
[ "$(e2e_windows_of "$E2E_APP_PID" | grep -c .)" -eq 2 ] || e2e_fail "a window besides the main window and About is open"
e2e_main_size_is "530x$((128 + E2E_MENU_H))" || e2e_fail "the disabled \"1:1\" changed the window to ${GW}x${GH}"
if e2e_clip_targets | grep -q image/; then e2e_fail "the disabled \"Copy all\" put a picture on the clipboard"; fi
e2e_press_ok "$about"
e2e_log "ok: About box shown and dismissed with OK"

# The inspector, opened on a glyph of a loaded ROM, carries the icon too.
rom=$E2E_DIR/work/glyphs.rom
e2e_open_new_rom 2048 "$rom"
e2e_geometry "$E2E_MAIN"
e2e_click $((GX + 5)) $((GY + E2E_MENU_H + 5))
e2e_wait_until 45 "the inspector window" e2e_find_inspector
e2e_expect_icon "$E2E_INSPECTOR" "the inspector"

e2e_choose File Exit
e2e_wait_exit "$E2E_APP_PID"
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "\"Exit\" ended the viewer with code $E2E_EXIT_CODE"
e2e_log "ok: \"Exit\" ends the viewer with code 0"

# The close box: what a window manager sends when it is clicked.
e2e_start_app
"$E2E_SEND_DELETE" "$E2E_MAIN"
e2e_wait_exit "$E2E_APP_PID"
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "the close box ended the viewer with code $E2E_EXIT_CODE"
e2e_log "ok: the close box ends the viewer with code 0"
