#!/usr/bin/env bash
# "File" > "Open" by mouse with the path typed into the dialog: the title names the file and the sheet on
# screen equals the expected raster pixel for pixel; a short ROM with the grid on; a missing file brings
# the "Error" box and changes nothing; the next "Open" starts in the folder of the file opened last; a name
# that is not UTF-8, given in the dialog as it is shown (U+FFFD for the byte), opens that file; and the run
# leaves no settings behind.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start_app

rom=$E2E_SAMPLES/hexdigits.rom
e2e_open_file "$rom"
e2e_wait_main_title "Chargaze V1.82 - hexdigits.rom"
e2e_expect_screen "$(e2e_expected hexdigits.png "$rom" --window 0)" "$(e2e_client_geometry 512 128)" \
    "hexdigits.rom at 2:1 on blue"

# 1000 bytes: three full rows and a last row cut after its seventh pixel row; the grid frames it.
short=$E2E_DIR/work/short.rom
e2e_make_rom 1000 "$short"
e2e_choose Options Grid On
e2e_wait_until 45 "the grid layout" e2e_main_size_is "596x$((146 + E2E_MENU_H))"
e2e_open_file "$short"
e2e_wait_main_title "Chargaze V1.82 - short.rom"
sheet=$(e2e_expected short-grid.png "$short" --grid --sheet)
[ "$(identify -format %wx%h "$sheet")" = 578x70 ] || e2e_fail "expected a 578x70 sheet for 1000 bytes with the grid"
e2e_expect_screen "$sheet" "$(e2e_client_geometry 578 70)" "a 1000-byte ROM with the grid, cut at the raster's bottom"

# A missing file in an existing folder: the "Error" box, then the same title and the same picture.
e2e_open_file "$E2E_DIR/work/no-such-file.rom"
e2e_wait_window "$E2E_APP_PID" Error
error=$E2E_FOUND
e2e_geometry "$error"
e2e_shot "$E2E_DIR/error-box.png" "${GW}x${GH}+${GX}+${GY}"
[ "$("$E2E_PROBE" ink "$E2E_DIR/error-box.png")" -gt 50 ] || e2e_fail "the Error box shows no text"
e2e_press_ok "$error"
e2e_main_title_is "Chargaze V1.82 - short.rom" || e2e_fail "a failed open changed the title to \"$(e2e_title "$E2E_MAIN")\""
e2e_expect_screen "$sheet" "$(e2e_client_geometry 578 70)" "the sheet unchanged after the failed open"
e2e_main_size_is "596x$((146 + E2E_MENU_H))" || e2e_fail "a failed open changed the window to ${GW}x${GH}"

# "Open" starts in the folder of the file opened last: a name typed alone is found there, not in the
# folder the viewer was started from.
dumps=$E2E_DIR/work/dumps
mkdir "$dumps"
e2e_make_rom 2048 "$dumps/first.rom"
e2e_make_rom 2048 "$dumps/second.rom"
e2e_open_file "$dumps/first.rom"
e2e_wait_main_title "Chargaze V1.82 - first.rom"
e2e_open_file second.rom
e2e_wait_main_title "Chargaze V1.82 - second.rom"
e2e_log "ok: \"Open\" starts in the folder of the file opened last"

# The dialog lists no name that is not UTF-8, but one pasted as it is shown elsewhere opens: the title shows
# the byte as U+FFFD, the sheet the file's bytes.
cp "$rom" "$dumps/"$'caf\xe9.rom'
e2e_open_pasted $'caf\xef\xbf\xbd.rom'
e2e_wait_main_title $'Chargaze V1.82 - caf\xef\xbf\xbd.rom'
sheet=$(e2e_expected hexdigits-grid.png "$rom" --grid --sheet)
read -r width height < <(identify -format '%w %h\n' "$sheet")
e2e_expect_screen "$sheet" "$(e2e_client_geometry "$width" "$height")" \
    "a name that is not UTF-8, given as shown, opens its file"

# Nothing of the run is kept on disk: Qt's dialogs left no settings in the private configuration folder.
e2e_choose File Exit
e2e_wait_exit "$E2E_APP_PID"
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "\"Exit\" ended the viewer with code $E2E_EXIT_CODE"
written=$(find "$XDG_CONFIG_HOME" -mindepth 1 | tr '\n' ' ')
[ -z "$written" ] || e2e_fail "the viewer wrote $written"
e2e_log "ok: the configuration folder is left empty"
