#!/usr/bin/env bash
# Under a real window manager (openbox), keys pressed through the X server: Alt with the arrows and Page
# keys moves the window of the file and the title names the offset; after a click on a glyph the inspector
# opens without the focus, so End and Home work in the main window at once; the keys also answer with the
# inspector focused; Ctrl+Up and Ctrl+Down change the glyph height, Ctrl+Left, Ctrl+Right, B, I and C the
# layout; Ctrl+G refuses a bad offset in its dialog and takes a good one; F3 searches for fonts; F1 lists
# the keys.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start_wm

rom=$E2E_DIR/work/keys.rom
e2e_make_rom 300000 "$rom"
e2e_start_app "$rom"
view=$(e2e_client_geometry 512 128)
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
e2e_wait_until 30 "the main window to have the focus" focused "$E2E_MAIN"

# e2e_key_shows KEYS OFFSET TITLE_SUFFIX WHAT: presses the keys, then waits for the title and the view (the
# title alone at the last byte, where less than a row of the sheet is left to show).
e2e_key_shows() {
    local keys=$1 offset=$2 suffix=$3 what=$4
    xdotool key $keys
    e2e_wait_main_title "Chargaze V1.82 - keys.rom$suffix"
    if [ "$offset" -ge $((300000 - 32)) ]; then
        e2e_log "ok: $what"
        return
    fi
    e2e_expect_screen "$(e2e_expected "offset-$offset.png" "$rom" --offset "$offset" --window 0)" "$view" "$what"
}
e2e_key_shows alt+Right 1 " @ 0x1" "Alt+Right: one byte on"
e2e_key_shows alt+Down 9 " @ 0x9" "Alt+Down: one glyph on"
e2e_key_shows "alt+Up alt+Up" 0 "" "Alt+Up twice: back to 0, where it stops"
e2e_key_shows alt+Next 262144 " @ 0x40000" "Alt+Page Down: one window on"
e2e_key_shows alt+Next 299999 " @ 0x493DF" "Alt+Page Down again: stops at the last byte"
e2e_key_shows alt+Prior 37855 " @ 0x93DF" "Alt+Page Up: one window back"
e2e_key_shows "alt+Prior alt+Right" 1 " @ 0x1" "Alt+Page Up stops at 0, Alt+Right goes on from there"
xdotool key ctrl+Down
e2e_wait_main_title "Chargaze V1.82 - keys.rom @ 0x1 (8x9)"
e2e_wait_until 30 "the window to grow to eight rows of 9" e2e_main_size_is "530x$((144 + E2E_MENU_H))"
e2e_expect_screen "$(e2e_expected height-9.png "$rom" --offset 1 --glyph-height 9 --window 0)" \
    "$(e2e_client_geometry 512 144)" "Ctrl+Down: glyphs a row taller"
xdotool key ctrl+Up
e2e_wait_main_title "Chargaze V1.82 - keys.rom @ 0x1"
e2e_wait_until 30 "the window back to eight rows of 8" e2e_main_size_is "530x$((128 + E2E_MENU_H))"

# Ctrl+Right, B, I and C: the title names the layout and the view changes; undone, the plain sheet is back.
plain=$(e2e_expected offset-1.png "$rom" --offset 1 --window 0)
e2e_view_differs() {
    e2e_shot "$E2E_DIR/layout.png" "$view"
    ! e2e_same "$E2E_DIR/layout.png" "$plain"
}
# B twice leaves the bit order named (msb), which a column-major layout then shows.
for setting in "ctrl+Right ctrl+Left 9x8" "b b 8x8 lsb" "i i 8x8 inverted" "c c 8x8 msb column"; do
    read -r key back name <<<"$setting"
    xdotool key "$key"
    e2e_wait_main_title "Chargaze V1.82 - keys.rom @ 0x1 ($name)"
    e2e_wait_until 30 "the view in the layout $name" e2e_view_differs
    xdotool key "$back"
    e2e_wait_main_title "Chargaze V1.82 - keys.rom @ 0x1"
    e2e_expect_screen "$plain" "$view" "$key, then $back: the layout $name and back"
done

# A click on a glyph opens the inspector, which does not take the focus: End scrolls the main window.
e2e_click $((GX + 3 * 16 + 5)) $((GY + E2E_MENU_H + 5))
e2e_wait_until 45 "the inspector window" e2e_find_inspector
focused "$E2E_MAIN" || e2e_fail "the inspector took the focus from the main window ($(xdotool getwindowfocus))"
xdotool key End
# The window from offset 1 holds 262144 bytes: 8192 sheet rows, 16384 pixels at 2:1.
last=$((262144 / 32 * 2 - 128))
e2e_expect_screen "$(e2e_expected end.png "$rom" --offset 1 --window "$last")" "$view" \
    "End after a click on a glyph: the view at its last position"
xdotool key Home
e2e_expect_screen "$(e2e_expected offset-1.png "$rom" --offset 1 --window 0)" "$view" "Home: back at the top"
e2e_log "ok: Home and End work without clicking the main window again"

# With the inspector focused, the keys still move the file's window, and the inspector follows.
xdotool windowactivate --sync "$E2E_INSPECTOR" 2>/dev/null || xdotool windowfocus --sync "$E2E_INSPECTOR"
e2e_wait_until 30 "the inspector to have the focus" focused "$E2E_INSPECTOR"
xdotool key alt+Down
e2e_wait_main_title "Chargaze V1.82 - keys.rom @ 0x9"
e2e_geometry "$E2E_INSPECTOR"
e2e_expect_screen "$(e2e_expected glyph.png "$rom" --offset 9 --glyph 3 0)" "128x128+${GX}+${GY}" \
    "Alt+Down in the inspector: the inspector shows the glyph now in its cell"

# Ctrl+G: a bad text is refused in the dialog, which stays; a good one is taken.
xdotool windowactivate --sync "$E2E_MAIN" 2>/dev/null || xdotool windowfocus --sync "$E2E_MAIN"
e2e_wait_until 30 "the main window to have the focus" focused "$E2E_MAIN"
xdotool key ctrl+g
e2e_wait_window "$E2E_APP_PID" "Go to offset"
dialog=$E2E_FOUND
xdotool windowfocus --sync "$dialog"
xdotool key ctrl+a
xdotool type --delay 2 "0x999999"
xdotool key Return
# The dialog grows no new window and stays open; the title is as it was.
e2e_dialog_stays() { ! e2e_gone "$dialog"; }
e2e_wait_until 10 "the dialog to stay open" e2e_dialog_stays
e2e_main_title_is "Chargaze V1.82 - keys.rom @ 0x9" || e2e_fail "a refused offset changed the title"
xdotool key ctrl+a
xdotool type --delay 2 "0x1A5"
e2e_return_until_gone "$dialog"
e2e_wait_main_title "Chargaze V1.82 - keys.rom @ 0x1A5"
e2e_expect_screen "$(e2e_expected offset-1A5.png "$rom" --offset 0x1A5 --window 0)" "$view" "Ctrl+G to 0x1A5"

# F3: the finder searches the random file and says it holds no font.
xdotool key F3
e2e_wait_window "$E2E_APP_PID" "Fonts"
e2e_press_ok "$E2E_FOUND"
e2e_main_title_is "Chargaze V1.82 - keys.rom @ 0x1A5" || e2e_fail "F3 without a font changed the title"
e2e_log "ok: F3 in a file without a font says so"

# F1: the key-help box.
e2e_wait_until 30 "the main window to have the focus" focused "$E2E_MAIN"
xdotool key F1
e2e_wait_window "$E2E_APP_PID" "Keys"
e2e_press_ok "$E2E_FOUND"
e2e_log "ok: F1 shows the keys"

"$E2E_SEND_DELETE" "$E2E_MAIN"
e2e_wait_exit "$E2E_APP_PID"
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "the close box ended the viewer with code $E2E_EXIT_CODE"
