#!/bin/sh
# The window "Выполнение" in a real X server with a window manager: opened
# from the menu after F10 on the example, it never covers the main window;
# it stands on its right where the screen has room (SIDE "right"), else
# below it (SIDE "below").
#
# Usage: xvfb-run -a -s "-screen 0 WxHx24" sh endtoend_run.sh PATH-TO-MINIPAS SIDE
set -eu

program=$(realpath "$1")
side=$2
test_name="endtoend_run ($side)"
. "$(dirname "$0")/endtoend_common.sh"

start_wm
trap 'kill $wm 2>/dev/null; cleanup' EXIT
start_program "$program"
main=$(find_window "учебный транслятор" 60) || true
[ -n "$main" ] || fail "the main window did not appear"
xdotool windowfocus --sync "$main"
xdotool key F10

# "Фазы транслятора" by its letter, then "Выполнение..." by its own. A key
# sent while the window is busy (or while xdotool maps the Cyrillic letter
# to a key) can be lost: both sent again every 3 s until the window is up.
run=""
tries=0
while [ -z "$run" ]; do
    if [ $((tries % 30)) -eq 0 ]; then
        [ $tries -le 600 ] || fail "the window 'Выполнение' did not open"
        xdotool key Escape Escape
        xdotool windowfocus --sync "$main" 2>/dev/null || true
        xdotool key alt+Cyrillic_ef
        sleep 0.5
        xdotool key Cyrillic_pe
    fi
    tries=$((tries + 1))
    sleep 0.1
    run=$(xdotool search --onlyvisible --name "^Выполнение$" 2>/dev/null | head -n 1) || true
done

# The frames as the window manager placed them: left, top, right, bottom.
frame() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$X $Y $((X + WIDTH)) $((Y + HEIGHT))"
}
# The window manager may move a window once more after mapping it: the
# condition is waited for (at most 30 s), never a fixed sleep.
tries=0
while :; do
    set -- $(frame "$main") $(frame "$run")
    # main: $1 $2 $3 $4; run: $5 $6 $7 $8 (the geometry of the client,
    # without the frame's borders)
    apart=0
    [ "$5" -ge "$3" ] || [ "$7" -le "$1" ] || [ "$6" -ge "$4" ] || [ "$8" -le "$2" ] && apart=1
    placed=0
    case $side in
        right) [ "$5" -ge "$3" ] && placed=1 ;;
        below) [ "$6" -ge "$4" ] && placed=1 ;;
    esac
    [ $apart -eq 1 ] && [ $placed -eq 1 ] && break
    tries=$((tries + 1))
    [ $tries -le 300 ] || fail "the run window ($5,$6 to $7,$8) is not $side of the main window ($1,$2 to $3,$4) or covers it"
    sleep 0.1
done
echo "1 passed, 0 failed"
