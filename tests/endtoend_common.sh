# What the end-to-end scripts share: a work folder that goes away with the
# script, the program started in it, and finding windows by their titles.
# Sourced by a script that sets $test_name first. The X server is best
# started with -noreset (tests/endtoend.cmake does): else it resets each
# time its last client leaves, forgetting the keyboard set up here and
# refusing clients until it is done.

work=$(mktemp -d)
pid=""
wm=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "$test_name: FAIL: $*" >&2
    [ -s "$work/log" ] && sed 's/^/  minipas: /' "$work/log" >&2
    echo "0 passed, 1 failed"
    exit 1
}

# Starts the program in the work folder, where the saving window starts.
start_program() {
    cd "$work"
    "$1" >"$work/log" 2>&1 &
    pid=$!
}

# The first visible window whose name holds $1, waiting at most $2 seconds
# (20 when not given).
find_window() {
    timeout "${2:-20}" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

# Waits at most $2 seconds (20 when not given) until no visible window's
# name holds $1; fails (status 1) if one still does.
window_gone() {
    i=0
    while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
        i=$((i + 1))
        [ $i -lt $((${2:-20} * 10)) ] || return 1
        sleep 0.1
    done
}

# F10 in the main window $1, then whether it showed the box "Трансляция
# отменена." (left open). The box is modal and comes before F10 is over:
# a Ctrl+O sent after F10 opens the load dialog only once F10 is done and
# no box stands in its way. So the answer is whichever of the two windows
# shows first (at most 60 s); the dialog is closed again with Escape.
f10_cancels() {
    xdotool windowfocus --sync "$1"
    xdotool key F10 ctrl+o
    i=0
    while :; do
        xdotool search --onlyvisible --name "Трансляция отменена." >/dev/null 2>&1 && return 0
        dialog=$(xdotool search --onlyvisible --name "Выберите исходный файл" 2>/dev/null | head -n 1) || true
        [ -z "$dialog" ] || break
        i=$((i + 1))
        [ $i -lt 600 ] || fail "after F10 neither the box 'Трансляция отменена.' nor the load dialog (Ctrl+O) showed within 60 s"
        sleep 0.1
    done
    xdotool windowfocus --sync "$dialog"
    xdotool key Escape
    window_gone "Выберите исходный файл" || fail "Escape did not close the load dialog"
    return 1
}

# Puts each keysym given (a Cyrillic letter: Cyrillic_ef) on a spare key
# of its own, its capital shifted, before the program starts. Else xdotool
# lends a spare key to the letter for the moment of the press and takes it
# back at once: a program that reads the changed keyboard after that sees
# no such key, and the press is lost (often, on a loaded machine).
map_letters() {
    command -v xmodmap >/dev/null || fail "xmodmap is missing (scripts/install-deps)"
    for code in $(xmodmap -pke | awk '$2 > 8 && NF == 3 { print $2 }'); do
        [ $# -gt 0 ] || break
        xmodmap -e "keycode $code = $1 ${1%_*}_$(echo "${1##*_}" | tr a-z A-Z)" || fail "xmodmap could not map $1"
        shift
    done
    [ $# -eq 0 ] || fail "no spare key left for $*"
}

# Starts openbox and waits (at most 30 s) until it manages windows: a
# window mapped before that may stay unmapped for good. Sets $wm. An
# openbox that could not open the display (an X server without -noreset
# refuses clients while it resets after its last one left, here the probe)
# is started again, at most 3 times.
start_wm() {
    command -v openbox >/dev/null || fail "openbox is missing (scripts/install-deps)"
    starts=0
    i=0
    while :; do
        if [ -z "$wm" ] || ! kill -0 "$wm" 2>/dev/null; then
            starts=$((starts + 1))
            [ $starts -le 3 ] || fail "openbox ended at once 3 times: $(cat "$work/openbox.log")"
            openbox >"$work/openbox.log" 2>&1 &
            wm=$!
        fi
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        i=$((i + 1))
        [ $i -lt 300 ] || fail "openbox did not start within 30 s"
        sleep 0.1
    done
}

# From the main window $1: Ctrl+S, the name $2 typed into the saving
# window, then «Сохранить» clicked.
save_source_as() {
    xdotool windowfocus --sync "$1"
    xdotool key ctrl+s
    save=$(find_window "Сохранение") || true
    [ -n "$save" ] || fail "Ctrl+S did not open the saving window"
    xdotool windowfocus --sync "$save"
    xdotool key --delay 100 Tab ctrl+a  # from the drive list to the name
    xdotool type --delay 50 "$2"
    xdotool mousemove --sync --window "$save" 84 384 click 1  # "Сохранить"
}
