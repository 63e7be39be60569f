#!/usr/bin/env bash
# Another X client (xclip) owns the clipboard with text; every copy in the viewer takes it over, so the
# clipboard then offers only the picture. A paste of the largest sheet (a 262144-byte ROM at 2:1 with the
# grid, 578 x 18434 pixels) is answered in full; the 20 s limits only guard against a hang.
source "$(dirname "$0")/../e2e/lib.sh"
e2e_setup

rom=$E2E_DIR/work/full.rom
head -c 262144 /dev/urandom >"$rom"

# xclip -quiet stays in the foreground holding the selection, and ends once another client takes it.
hold_text() {
    printf '%s' "$1" | xclip -selection clipboard -i -quiet >/dev/null 2>&1 &
    E2E_HOLDER=$!
    E2E_APP_PIDS+=("$E2E_HOLDER")
    has_text() { [ "$(timeout 20 xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
    e2e_wait_until 20 "xclip to own the clipboard with \"$1\"" has_text "$1"
}

# TARGETS names both pictures and no text, and the text holder has lost the selection and ended.
picture_only() {
    local targets
    targets=$(e2e_clip_targets)
    grep -qx image/png <<<"$targets" && grep -qx image/bmp <<<"$targets" || return 1
    ! grep -qE '^(UTF8_STRING|STRING|TEXT|text/plain.*)$' <<<"$targets" || return 1
    e2e_pid_ended "$E2E_HOLDER"
}

# le32 FILE OFFSET: a little-endian 32-bit field of a file.
le32() { od -An -tu4 -j "$2" -N4 --endian=little "$1" | tr -d ' '; }

# The menu bar's four titles are drawn (the first paint may show the window before its menu bar).
titles_drawn() {
    e2e_geometry "$E2E_MAIN"
    e2e_shot "$E2E_DIR/bar.png" "${GW}x${E2E_MENU_H}+${GX}+${GY}"
    [ "$("$E2E_PROBE" titles "$E2E_DIR/bar.png" | grep -c .)" -eq 4 ]
}

choose() {
    e2e_wait_until 45 "the menu bar's titles" titles_drawn
    e2e_choose "$@"
}

e2e_start_app
e2e_wait_until 45 "the menu bar's titles" titles_drawn
e2e_open_file "$rom"
e2e_wait_main_title "Chargaze V1.82 - full.rom"
choose Options Grid On
e2e_wait_until 45 "the 2:1 grid layout" e2e_main_size_is "596x$((146 + E2E_MENU_H))"

round=0
for copy in "Copy all" "Copy window" "Copy all"; do
    round=$((round + 1))
    hold_text "text from another program, round $round"
    choose Edit "$copy"
    e2e_wait_until 20 "\"$copy\" to take the clipboard over" picture_only
    text=$(timeout 20 xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null || true)
    [ -z "$text" ] || e2e_fail "a text paste after \"$copy\" still gives \"$text\""
    e2e_log "ok: \"$copy\" took the clipboard over from xclip (round $round)"
done

# The largest sheet, pasted by another program in both formats.
bmp=$E2E_DIR/full.bmp png=$E2E_DIR/full.png
e2e_clip image/bmp "$bmp" || e2e_fail "the paste of image/bmp did not complete"
row=$(((578 * 3 + 3) / 4 * 4))
[ "$(stat -c %s "$bmp")" -eq $((14 + 40 + row * 18434)) ] || e2e_fail "image/bmp has $(stat -c %s "$bmp") bytes"
[ "$(head -c 2 "$bmp")" = BM ] || e2e_fail "image/bmp does not start with BM"
[ "$(le32 "$bmp" 18)x$(le32 "$bmp" 22)" = 578x18434 ] || e2e_fail "image/bmp is $(le32 "$bmp" 18)x$(le32 "$bmp" 22)"
e2e_clip image/png "$png" || e2e_fail "the paste of image/png did not complete"
# The PNG signature, then the IHDR chunk's big-endian width and height (ImageMagick's default policy
# refuses a picture this tall, so the header is read directly).
[ "$(od -An -tx1 -N8 "$png" | tr -d ' ')" = 89504e470d0a1a0a ] || e2e_fail "image/png has no PNG signature"
size=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
[ "$size" = 578x18434 ] || e2e_fail "image/png is $size"
e2e_log "ok: the largest sheet was pasted as image/bmp and image/png, 578x18434 each"
