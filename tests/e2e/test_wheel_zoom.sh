#!/usr/bin/env bash
# A 4096-byte ROM at 2:1: each wheel notch over the sheet moves the picture by exactly one 16-pixel row,
# both ways; "1:1" and "2:1" chosen by mouse keep the same character row at the top of the view; End and
# Ctrl+Home pressed in the focused window go to the last position and the top.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start_on_new_rom 4096 random4k.rom
e2e_expect_screen "$(e2e_expected top.png "$rom" --window 0)" "$view" "the top eight rows"

e2e_geometry "$E2E_MAIN"
over_sheet() { xdotool mousemove $((GX + 200)) $((GY + E2E_MENU_H + 60)) click "$1"; }
for step in "5 16" "5 32" "4 16" "5 32"; do
    read -r button position <<<"$step"
    over_sheet "$button"
    e2e_expect_screen "$(e2e_expected "at-$position-$button.png" "$rom" --window "$position")" "$view" \
        "wheel button $button: the view at $position"
done

# From 32 at 2:1 (row 2 on top), 1:1 shows row 2 on top at 16 and 2:1 brings back 32.
e2e_choose Options Zoom 1:1
e2e_wait_until 45 "the 1:1 layout" e2e_main_size_is "274x$((64 + E2E_MENU_H))"
e2e_expect_screen "$(e2e_expected zoom1.png "$rom" --zoom 1 --window 16)" "$(e2e_client_geometry 256 64)" \
    "1:1 keeps row 2 on top"
e2e_choose Options Zoom 2:1
e2e_wait_until 45 "the 2:1 layout" e2e_main_size_is "530x$((128 + E2E_MENU_H))"
e2e_expect_screen "$(e2e_expected zoom2.png "$rom" --window 32)" "$view" "2:1 keeps row 2 on top"

# Keys as a user presses them with the main window focused: End shows the last position (inner height 256
# less the 128 the view shows), Ctrl+Home the top.
xdotool windowfocus --sync "$E2E_MAIN"
xdotool key End
e2e_expect_screen "$(e2e_expected end.png "$rom" --window 128)" "$view" "End: the view at 128"
xdotool key ctrl+Home
e2e_expect_screen "$(e2e_expected home.png "$rom" --window 0)" "$view" "Ctrl+Home: the view at the top"
