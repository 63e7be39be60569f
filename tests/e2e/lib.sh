# Shared helpers of the end-to-end tests: a private Xvfb, the real viewer on it, menus chosen with the
# mouse, the file dialog typed into, screenshots compared pixel for pixel, the clipboard read with xclip.
# Every wait is a poll with a deadline; every process started here is stopped by its id at exit.
#
# CTest passes: CHARGAZE (the viewer), E2E_EXPECTED (expected_picture), E2E_PROBE (screen_probe),
# E2E_SEND_DELETE (send_delete), E2E_ICON (the icon compiled into the viewer), E2E_SAMPLES (samples folder),
# E2E_ARTIFACTS (where a failure leaves its screenshots).

set -euo pipefail

E2E_APP_PIDS=()
E2E_XVFB_PID=
E2E_WM_PID=
E2E_DIR=
E2E_MAIN=
E2E_MENU_H=

e2e_log() { echo "# $*"; }

e2e_fail() {
    echo "FAIL: $*" >&2
    # What the screen showed when the test gave up, beside the run's other pictures.
    [ -n "${DISPLAY:-}" ] && [ -n "${E2E_DIR:-}" ] && import -window root "$E2E_DIR/failure.png" 2>/dev/null
    exit 1
}

e2e_now_ms() { date +%s%3N; }

# e2e_wait_until SECONDS WHAT COMMAND...: runs COMMAND until it succeeds; fails the test after SECONDS.
e2e_wait_until() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$(($(e2e_now_ms) + seconds * 1000))
    while ! "$@"; do
        [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "timed out after ${seconds}s waiting for $what"
        sleep 0.05
    done
}

e2e_cleanup() {
    local rc=$?
    trap - EXIT
    local pid
    for pid in "${E2E_APP_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${E2E_APP_PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    if [ -n "$E2E_WM_PID" ]; then
        kill "$E2E_WM_PID" 2>/dev/null || true
        wait "$E2E_WM_PID" 2>/dev/null || true
    fi
    if [ -n "$E2E_XVFB_PID" ]; then
        kill "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
    fi
    if [ -n "$E2E_DIR" ] && [ -d "$E2E_DIR" ]; then
        if [ "$rc" -ne 0 ] && [ -n "${E2E_ARTIFACTS:-}" ]; then
            mkdir -p "$E2E_ARTIFACTS"
            cp "$E2E_DIR"/*.png "$E2E_DIR"/*.log "$E2E_DIR"/*.bmp "$E2E_DIR"/work/* "$E2E_ARTIFACTS"/ 2>/dev/null || true
            echo "screenshots and logs kept in $E2E_ARTIFACTS" >&2
        fi
        rm -rf "$E2E_DIR"
    fi
    exit "$rc"
}

e2e_xvfb_settled() { grep -q . "$E2E_DIR/display" || ! kill -0 "$E2E_XVFB_PID" 2>/dev/null; }
e2e_xvfb_answers() {
    kill -0 "$E2E_XVFB_PID" 2>/dev/null && xprop -display ":$(head -n1 "$E2E_DIR/display")" -root >/dev/null 2>&1
}

# A private X server on a free display, a private Qt configuration and runtime folder, no desktop hints.
e2e_setup() {
    local name tool
    for name in CHARGAZE E2E_EXPECTED E2E_PROBE; do
        [ -x "${!name:-}" ] || e2e_fail "$name is not set to an executable"
    done
    [ -f "${E2E_ICON:-}" ] || e2e_fail "E2E_ICON is not set to the program's icon file"
    for tool in Xvfb xdotool xclip xprop xwininfo import convert compare; do
        command -v "$tool" >/dev/null || e2e_fail "$tool is not installed (scripts/setup --tests installs it)"
    done
    E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/chargaze-e2e.XXXXXX")
    trap e2e_cleanup EXIT
    mkdir -m 0700 "$E2E_DIR/runtime"
    mkdir "$E2E_DIR/config" "$E2E_DIR/work"
    export XDG_CONFIG_HOME="$E2E_DIR/config" XDG_RUNTIME_DIR="$E2E_DIR/runtime"
    unset XDG_CURRENT_DESKTOP WAYLAND_DISPLAY SESSION_MANAGER DESKTOP_SESSION
    export QT_QPA_PLATFORM=xcb
    # A white root, so that the black start-up sheet stands out from the screen around it.
    # Servers started at the same moment can pick the same free display, and the one that loses may take
    # the winner's socket with it as it exits. So the tests start their servers one at a time, under a
    # lock every run of this harness on the machine shares, and a server counts only once it answers.
    local attempt
    exec {lock}>"${TMPDIR:-/tmp}/chargaze-e2e-xvfb.lock"
    flock "$lock"
    for attempt in 1 2 3 4 5 6 7 8; do
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -wr -nolisten tcp 3>"$E2E_DIR/display" 2>"$E2E_DIR/xvfb.log" &
        E2E_XVFB_PID=$!
        e2e_wait_until 30 "Xvfb to report its display or end" e2e_xvfb_settled
        if grep -q . "$E2E_DIR/display" &&
            (e2e_wait_until 30 "Xvfb to answer" e2e_xvfb_answers) 2>/dev/null; then
            break
        fi
        kill "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
        E2E_XVFB_PID=
        sleep "0.$((RANDOM % 5 + 1))"
    done
    flock -u "$lock"
    exec {lock}>&-
    [ -n "$E2E_XVFB_PID" ] || e2e_fail "Xvfb did not start: $(tail -n 3 "$E2E_DIR/xvfb.log")"
    export DISPLAY=":$(head -n1 "$E2E_DIR/display")"
    e2e_log "Xvfb pid $E2E_XVFB_PID on $DISPLAY"
    # The file dialog opens in the current folder: keep it to this run's own files.
    cd "$E2E_DIR/work"
}

# The window manager names a window of its own on the root window once it manages the screen, and that
# window names itself; sets E2E_AREA_X/Y/W/H to the work area it gives windows.
e2e_wm_ready() {
    local own self
    own=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
    [ -n "$own" ] || return 1
    self=$(xprop -id "$own" _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
    [ "$self" = "$own" ] || return 1
    # The work area comes a moment after the check window.
    local area
    area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/^_NET_WORKAREA(CARDINAL) = //p')
    IFS=', ' read -r E2E_AREA_X E2E_AREA_Y E2E_AREA_W E2E_AREA_H _ <<<"$area"
    [ -n "$E2E_AREA_H" ]
}

# Whether openbox manages the screen, or has ended.
e2e_wm_settled() { e2e_wm_ready || ! kill -0 "$E2E_WM_PID" 2>/dev/null; }

# A real window manager on the private display: openbox with its default configuration, stopped by its id
# at exit; sets E2E_AREA_X/Y/W/H. Like the viewer, openbox is started again when it ends at once because the
# busy machine's Xvfb refused it a connection, three times in all.
e2e_start_wm() {
    command -v openbox >/dev/null || e2e_fail "openbox is not installed (scripts/setup installs it)"
    local attempt
    for attempt in 1 2 3; do
        openbox --sm-disable >"$E2E_DIR/openbox.log" 2>&1 &
        E2E_WM_PID=$!
        e2e_wait_until 30 "openbox to manage the screen or end" e2e_wm_settled
        kill -0 "$E2E_WM_PID" 2>/dev/null && break
        grep -q 'Failed to open the display' "$E2E_DIR/openbox.log" || break
        e2e_log "openbox found no display, attempt $attempt: $(head -n 1 "$E2E_DIR/openbox.log")"
        wait "$E2E_WM_PID" 2>/dev/null || true
        sleep "0.$((RANDOM % 5 + 1))"
    done
    e2e_wait_until 30 "openbox to manage the screen and give its work area" e2e_wm_ready
    e2e_log "openbox pid $E2E_WM_PID, work area ${E2E_AREA_W}x${E2E_AREA_H}+${E2E_AREA_X}+${E2E_AREA_Y}"
}

# Sets FX FY FW FH to a managed window's frame (decorations included) from its client geometry and the
# _NET_FRAME_EXTENTS the window manager put on it, and FL FR FT FB to the frame's widths.
e2e_frame() {
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p')
    [ -n "$extents" ] || return 1
    IFS=', ' read -r FL FR FT FB <<<"$extents"
    e2e_geometry "$1"
    FX=$((GX - FL)) FY=$((GY - FT)) FW=$((GW + FL + FR)) FH=$((GH + FT + FB))
}

# Windows of a process that are mapped, one id a line.
e2e_windows_of() {
    local pid=$1 w
    for w in $(xdotool search --onlyvisible --classname chargaze 2>/dev/null || true); do
        xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -q "= $pid\$" && echo "$w"
    done
    return 0
}

e2e_title() {
    xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

# Sets GX GY GW GH to a window's position on the screen and its size.
e2e_geometry() {
    local info
    info=$(xwininfo -id "$1")
    GX=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    GY=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    GW=$(sed -n 's/^ *Width: *//p' <<<"$info")
    GH=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# The app's visible window with exactly this title; sets E2E_FOUND.
e2e_find_titled() {
    local pid=$1 title=$2 w
    for w in $(e2e_windows_of "$pid"); do
        if [ "$(e2e_title "$w")" = "$title" ]; then
            E2E_FOUND=$w
            return 0
        fi
    done
    return 1
}

e2e_wait_window() {
    e2e_wait_until "${3:-20}" "a window titled \"$2\"" e2e_find_titled "$1" "$2"
}

# A window is gone once it is destroyed or unmapped. Asked of the window itself: a search of the whole
# window tree can come back short while other windows come and go, which would read as gone.
e2e_gone() {
    local info
    info=$(xwininfo -id "$1" 2>/dev/null) || return 0
    ! grep -q 'Map State: IsViewable' <<<"$info"
}

e2e_wait_gone() { e2e_wait_until 45 "window $1 to close" e2e_gone "$1"; }

# e2e_shot OUT [GEOMETRY]: the screen, or a WxH+X+Y part of it.
e2e_shot() {
    import -window root "$E2E_DIR/root.png"
    if [ -n "${2:-}" ]; then
        convert "$E2E_DIR/root.png" -crop "$2" +repage "$1"
    else
        cp "$E2E_DIR/root.png" "$1"
    fi
}

# Differing pixels of two pictures; a size mismatch or an unreadable picture counts as a difference.
e2e_diff_count() {
    local out
    out=$(compare -metric AE "$1" "$2" null: 2>&1) || true
    [[ $out =~ ^[0-9]+$ ]] && echo "$out" || echo "mismatch($out)"
}

e2e_same() { [ "$(e2e_diff_count "$1" "$2")" = 0 ]; }

# e2e_expect_screen EXPECTED.png GEOMETRY WHAT: polls the screen until that part equals the picture.
e2e_expect_screen() {
    local expected=$1 geometry=$2 what=$3 shot
    shot="$E2E_DIR/actual-$(basename "$expected")"
    e2e_screen_matches() {
        e2e_shot "$shot" "$geometry"
        e2e_same "$shot" "$expected"
    }
    if ! (e2e_wait_until "${4:-20}" "$what" e2e_screen_matches) 2>/dev/null; then
        e2e_fail "$what: the screen at $geometry differs from $(basename "$expected") by $(e2e_diff_count "$shot" "$expected") pixels"
    fi
    e2e_log "ok: $what"
}

# e2e_expected OUT.png ROM ARGS...: the picture the viewer should show, from expected_picture.
e2e_expected() {
    local out=$1 rom=$2
    shift 2
    "$E2E_EXPECTED" "$rom" "$E2E_DIR/$out" "$@" >/dev/null || e2e_fail "expected_picture failed for $out"
    echo "$E2E_DIR/$out"
}

# A window icon as one number a line: width, height, then each pixel as 0xAARRGGBB, row by row. Of a window,
# its _NET_WM_ICON property (empty when it has none); of a picture file, what that property holds for it.
e2e_window_icon() { xprop -id "$1" -notype 32c _NET_WM_ICON 2>/dev/null | sed -n 's/^_NET_WM_ICON = //p' | tr -d ' ' | tr , '\n'; }
e2e_picture_icon() {
    identify -format '%w\n%h\n' "$1"
    convert "$1" -depth 8 rgba:- | od -An -v -tu1 -w4 | awk '{printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3}'
}

# e2e_expect_icon WINDOW WHAT: the window carries the program's icon ($E2E_ICON) and nothing else.
e2e_expect_icon() {
    local window=$1 what=$2
    e2e_picture_icon "$E2E_ICON" >"$E2E_DIR/icon.expected"
    e2e_window_icon "$window" >"$E2E_DIR/icon.actual"
    [ -s "$E2E_DIR/icon.actual" ] || e2e_fail "$what has no _NET_WM_ICON"
    cmp -s "$E2E_DIR/icon.expected" "$E2E_DIR/icon.actual" ||
        e2e_fail "$what: _NET_WM_ICON is $(head -n 2 "$E2E_DIR/icon.actual" | paste -sd x) and not the program's icon"
    e2e_log "ok: $what carries the program's icon"
}

# Sets E2E_INSPECTOR to the app's mapped window that is neither the main window nor a pulled-down menu.
e2e_find_inspector() {
    local w
    for w in $(e2e_windows_of "$E2E_APP_PID"); do
        [ "$w" != "$E2E_MAIN" ] || continue
        xwininfo -id "$w" | grep -q 'Override Redirect State: no' || continue
        E2E_INSPECTOR=$w
        return 0
    done
    return 1
}

e2e_pid_running() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
    [ "$state" != Z ]
}

e2e_pid_ended() { ! e2e_pid_running "$1"; }

# Waits for a process to end and sets E2E_EXIT_CODE.
e2e_wait_exit() {
    local pid=$1
    e2e_wait_until "${2:-20}" "process $pid to end" e2e_pid_ended "$pid"
    E2E_EXIT_CODE=0
    wait "$pid" || E2E_EXIT_CODE=$?
}

e2e_start_black_sheet_measured() {
    local bar=$E2E_DIR/startup-window.png y
    e2e_geometry "$E2E_MAIN"
    e2e_shot "$bar" "${GW}x${GH}+${GX}+${GY}"
    y=$("$E2E_PROBE" first-row "$bar" 4 000000)
    [ "$y" -gt 0 ] || return 1
    E2E_MENU_H=$y
}

# e2e_start_app [ROM]: starts the viewer (with the ROM on its command line) and waits for its main window,
# painted; sets E2E_APP_PID, E2E_MAIN and E2E_MENU_H (the menu bar's height, measured where the black
# sheet begins under it; with a ROM, what the window has above the 128-pixel view).
# A viewer that has shown a window, or has ended.
e2e_viewer_settled() { ! kill -0 "$1" 2>/dev/null || [ -n "$(e2e_windows_of "$1")" ]; }

# e2e_launch COMMAND...: starts the viewer in the background (E2E_APP_PID), its output in app.log. A fresh
# Xvfb now and then refuses a connection on a busy machine (EAGAIN); a viewer that ends at once because it
# found no display is started again, three times in all, so that the machine's hiccup does not read as the
# viewer's fault. Any other ending is left for the test to see.
e2e_launch() {
    local attempt
    for attempt in 1 2 3; do
        "$@" >"$E2E_DIR/app.log" 2>&1 &
        E2E_APP_PID=$!
        E2E_APP_PIDS+=("$E2E_APP_PID")
        e2e_wait_until 60 "the viewer to show a window or end" e2e_viewer_settled "$E2E_APP_PID"
        kill -0 "$E2E_APP_PID" 2>/dev/null && return 0
        grep -q 'no display to show the viewer on' "$E2E_DIR/app.log" || return 0
        e2e_log "the viewer found no display, attempt $attempt: $(head -n 1 "$E2E_DIR/app.log")"
    done
}

e2e_start_app() {
    local started=$(e2e_now_ms)
    e2e_launch "$CHARGAZE" "$@"
    e2e_wait_window "$E2E_APP_PID" "Chargaze V1.82${1:+ - $(basename "$1")}" 60
    E2E_MAIN=$E2E_FOUND
    if [ $# -gt 0 ]; then
        e2e_geometry "$E2E_MAIN"
        E2E_MENU_H=$((GH - 128))
        e2e_expect_screen "$(e2e_expected start.png "$1" --window 0)" "$(e2e_client_geometry 512 128)" \
            "the main window painted with the ROM" 45
    else
        e2e_wait_until 45 "the main window to be painted" e2e_start_black_sheet_measured
    fi
    e2e_log "viewer pid $E2E_APP_PID, window $E2E_MAIN, menu bar ${E2E_MENU_H}px, shown in $(($(e2e_now_ms) - started)) ms"
}

# The area of the main window under its menu bar as a WxH+X+Y geometry of the screen.
e2e_client_geometry() {
    local width=$1 height=$2
    e2e_geometry "$E2E_MAIN"
    echo "${width}x${height}+${GX}+$((GY + E2E_MENU_H))"
}

# Motion and click go out on one connection, in order; no --sync, which waits for seconds when the pointer is
# already there.
e2e_click() { xdotool mousemove "$1" "$2" click "${3:-1}"; }

e2e_popups() {
    local w
    for w in $(e2e_windows_of "$E2E_APP_PID"); do
        # Pulled-down menus are the override-redirect windows (their window type is not always set).
        xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && echo "$w"
    done
    return 0
}

e2e_new_popup() {
    local w
    for w in $(e2e_popups); do
        if ! grep -qx "$w" <<<"$1"; then
            E2E_POPUP=$w
            return 0
        fi
    done
    return 1
}

# Sets E2E_ENTRIES to the centre rows of a popup's entries once it shows the expected number of them.
e2e_popup_entries() {
    local popup=$1 count=$2 shot=$E2E_DIR/popup.png
    e2e_geometry "$popup"
    e2e_shot "$shot" "${GW}x${GH}+${GX}+${GY}"
    local lines y ink
    mapfile -t lines < <("$E2E_PROBE" items "$shot")
    [ "${#lines[@]}" -eq "$count" ] || return 1
    E2E_ENTRIES=()
    E2E_ENABLED=()
    for y in "${lines[@]}"; do
        read -r y ink <<<"$y"
        E2E_ENTRIES+=("$y")
        # Enabled entries are drawn in black, disabled ones in grey.
        if [ "$ink" -lt 100 ]; then E2E_ENABLED+=(1); else E2E_ENABLED+=(0); fi
    done
}

# The menu's layout, in the order the viewer builds it; an entry with a submenu names its own list.
E2E_TITLES=(File Edit Options Help)
E2E_MENU_File=("Open" "Exit")
E2E_MENU_Edit=("Copy all" "Copy window" "Copy character")
E2E_MENU_Options=("Flip vertical" "Flip horizontal" "Background" "Zoom" "Grid")
E2E_MENU_Options_Background=("Black" "Blue")
E2E_MENU_Options_Zoom=("1:1" "2:1")
E2E_MENU_Options_Grid=("On/Off" "Color")
E2E_MENU_Help=("About")

e2e_index_of() {
    local wanted=$1 i=0 entry
    shift
    for entry in "$@"; do
        if [ "$entry" = "$wanted" ] || { [ "$entry" = "On/Off" ] && [[ $wanted == On || $wanted == Off ]]; }; then
            echo "$i"
            return 0
        fi
        i=$((i + 1))
    done
    return 1
}

# Sets E2E_TITLES_X to the columns of the menu titles once the menu bar is drawn with all of them.
e2e_menu_titles_shown() {
    local bar=$1
    e2e_geometry "$E2E_MAIN"
    e2e_shot "$bar" "${GW}x${E2E_MENU_H}+${GX}+${GY}"
    mapfile -t E2E_TITLES_X < <("$E2E_PROBE" titles "$bar")
    [ "${#E2E_TITLES_X[@]}" -eq "${#E2E_TITLES[@]}" ]
}

# e2e_menu TITLE [ENTRY [SUBENTRY]]: clicks the title on the menu bar, then each entry where the
# screenshot of its pulled-down menu shows it. When the last thing clicked opens a menu, returns once that
# menu is drawn, with E2E_ENTRIES and E2E_ENABLED describing it; otherwise returns after the click.
e2e_menu() {
    local title=$1 bar=$E2E_DIR/menubar.png index titles_x
    shift
    index=$(e2e_index_of "$title" "${E2E_TITLES[@]}") || e2e_fail "no menu title $title"
    e2e_geometry "$E2E_MAIN"
    local wx=$GX wy=$GY
    e2e_wait_until 45 "the menu bar to show its ${#E2E_TITLES[@]} titles" e2e_menu_titles_shown "$bar"
    titles_x=("${E2E_TITLES_X[@]}")
    local before
    before=$(e2e_popups)
    e2e_click $((wx + titles_x[index])) $((wy + E2E_MENU_H / 2))
    local path=$title entry
    for entry in "$@" ""; do
        local list="E2E_MENU_${path// /_}"
        declare -p "$list" >/dev/null 2>&1 || break
        e2e_wait_until 45 "the menu of $path to open" e2e_new_popup "$before"
        local popup=$E2E_POPUP
        list="$list[@]"
        local entries=("${!list}")
        e2e_wait_until 45 "the ${#entries[@]} entries of $path" e2e_popup_entries "$popup" "${#entries[@]}"
        [ -n "$entry" ] || break
        index=$(e2e_index_of "$entry" "${entries[@]}") || e2e_fail "no entry $entry under $path"
        e2e_geometry "$popup"
        before=$(printf '%s\n%s' "$before" "$popup")
        e2e_click $((GX + GW / 2)) $((GY + E2E_ENTRIES[index]))
        path="${path}_$entry"
    done
}

e2e_no_popups() { [ -z "$(e2e_popups)" ]; }

# Chooses an enabled entry: the menus close.
e2e_choose() {
    e2e_menu "$@"
    e2e_wait_until 45 "the menus to close after choosing $*" e2e_no_popups
}

# Closes whatever menus are open, one Escape a level.
e2e_close_menus() {
    local open
    while open=$(e2e_popups) && [ -n "$open" ]; do
        local count
        count=$(wc -l <<<"$open")
        xdotool key Escape
        e2e_fewer_popups() { [ "$(e2e_popups | grep -c .)" -lt "$count" ]; }
        e2e_wait_until 45 "Escape to close a menu" e2e_fewer_popups
    done
}

# Presses the default button (OK) of a dialog window and waits for it to close.
e2e_press_ok() { e2e_return_until_gone "$1"; }

# Presses Return in a dialog until it closes. On a loaded machine the file dialog's completer can pop up
# late and take the first Return for itself; a dialog that is gone takes no further keys.
e2e_return_until_gone() {
    local window=$1 attempt
    for attempt in 1 2 3 4 5 6 7 8 9; do
        e2e_gone "$window" && return 0
        xdotool windowfocus --sync "$window" 2>/dev/null || true
        e2e_gone "$window" && return 0
        xdotool key Return
        local deadline=$(($(e2e_now_ms) + 5000))
        while [ "$(e2e_now_ms)" -lt "$deadline" ]; do
            e2e_gone "$window" && return 0
            sleep 0.05
        done
    done
    e2e_fail "window $window did not close on Return"
}

# "File" > "Open", the path typed into the dialog, Return.
e2e_open_file() {
    local path=$1 dialog
    e2e_choose File Open
    e2e_wait_window "$E2E_APP_PID" "Choose CG ROM to view"
    dialog=$E2E_FOUND
    xdotool windowfocus --sync "$dialog"
    xdotool type --delay 2 "$path"
    e2e_return_until_gone "$dialog"
}

# "File" > "Open", the name pasted into the dialog from the clipboard (xdotool cannot type a character the
# keyboard map lacks, such as U+FFFD), Return. The clipboard is served by an xclip of this run until then.
e2e_open_pasted() {
    local name=$1 dialog clip
    printf '%s' "$name" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
    clip=$!
    E2E_APP_PIDS+=("$clip")
    e2e_clip_is() { [ "$(timeout 20 xclip -selection clipboard -o 2>/dev/null)" = "$name" ]; }
    e2e_wait_until 20 "the clipboard to hold the name" e2e_clip_is
    e2e_choose File Open
    e2e_wait_window "$E2E_APP_PID" "Choose CG ROM to view"
    dialog=$E2E_FOUND
    xdotool windowfocus --sync "$dialog"
    xdotool key ctrl+v
    e2e_return_until_gone "$dialog"
    kill "$clip" 2>/dev/null || true
    wait "$clip" 2>/dev/null || true
}

e2e_main_title_is() { [ "$(e2e_title "$E2E_MAIN")" = "$1" ]; }

e2e_wait_main_title() { e2e_wait_until 45 "the title \"$1\"" e2e_main_title_is "$1"; }

e2e_main_size_is() {
    e2e_geometry "$E2E_MAIN"
    [ "${GW}x${GH}" = "$1" ]
}

# e2e_clip TYPE OUT: the clipboard's content of that type; fails when it offers no such type.
e2e_clip() { timeout 20 xclip -selection clipboard -t "$1" -o >"$2" 2>/dev/null; }

e2e_clip_targets() { timeout 20 xclip -selection clipboard -t TARGETS -o 2>/dev/null || true; }

# e2e_expect_clipboard TYPE EXPECTED.png WHAT: polls the clipboard until its TYPE picture equals the picture.
e2e_expect_clipboard() {
    local type=$1 expected=$2 what=$3 got
    got="$E2E_DIR/clip-$(basename "$expected" .png).${type#image/}"
    e2e_clip_matches() {
        e2e_clip "$type" "$got" || return 1
        e2e_same "$got" "$expected"
    }
    if ! (e2e_wait_until 45 "$what" e2e_clip_matches) 2>/dev/null; then
        e2e_fail "$what: the clipboard's $type differs from $(basename "$expected") by $(e2e_diff_count "$got" "$expected") pixels"
    fi
    e2e_log "ok: $what ($type)"
}

# A ROM of random bytes: any scroll or zoom mistake shows a different picture.
e2e_make_rom() {
    head -c "$1" /dev/urandom >"$2"
    [ "$(stat -c %s "$2")" -eq "$1" ] || e2e_fail "could not write a $1-byte ROM"
}

# e2e_open_new_rom BYTES PATH: a ROM of random bytes made there, opened through "Open", its title awaited.
e2e_open_new_rom() {
    e2e_make_rom "$1" "$2"
    e2e_open_file "$2"
    e2e_wait_main_title "Chargaze V1.82 - $(basename "$2")"
}

# e2e_start_on_new_rom BYTES NAME: the viewer started and a ROM of random bytes made as $rom (NAME in the work
# folder) and opened as above; $view is the sheet view's rectangle at 2:1.
e2e_start_on_new_rom() {
    e2e_start_app
    rom=$E2E_DIR/work/$2
    e2e_open_new_rom "$1" "$rom"
    view=$(e2e_client_geometry 512 128)
}
