#!/bin/sh
# The window "Выполнение" in a real X server with a window manager: opened
# from the menu after F10 on the example, it never covers the main window;
# it stands on its right where the screen has room (SIDE "right"), else
# below it (SIDE "below"); where the screen has room for neither (SIDE
# "panel") it opens as a panel inside the main window, which grows by it
# within the screen, and no other window of the program stands over it;
# closed, the panel leaves the main window as it found it.
#
# Usage: xvfb-run -a -s "-screen 0 WxHx24" sh endtoend_run.sh PATH-TO-MINIPAS SIDE
set -eu

program=$(realpath "$1")
side=$2
test_name="endtoend_run ($side)"
. "$(dirname "$0")/endtoend_common.sh"

start_wm
trap 'kill $wm 2>/dev/null; cleanup' EXIT
map_letters Cyrillic_ef Cyrillic_pe
start_program "$program"
main=$(find_window "учебный транслятор" 60) || true
[ -n "$main" ] || fail "the main window did not appear"
xdotool windowfocus --sync "$main"
xdotool key F10

# The frames as the window manager placed them: left, top, right, bottom.
frame() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$X $Y $((X + WIDTH)) $((Y + HEIGHT))"
}
before=$(frame "$main")
set -- $before
main_width=$(($3 - $1))
main_height=$(($4 - $2))
# The panel: the main window grown by it, wider or taller (it has no
# window of its own).
opened() {
    if [ "$side" = panel ]; then
        window=$(xdotool search --onlyvisible --name "^Выполнение$" 2>/dev/null | head -n 1) || true
        [ -z "$window" ] || fail "the run window opened as a window of its own ($(frame "$window")), not as a panel"
        set -- $(frame "$main")
        if [ $(($3 - $1)) -ge $((main_width + 150)) ] || [ $(($4 - $2)) -ge $((main_height + 150)) ]; then
            run=panel
        fi
    else
        run=$(xdotool search --onlyvisible --name "^Выполнение$" 2>/dev/null | head -n 1) || true
    fi
}

# "Фазы транслятора" by its letter, then, once its menu is up (one more
# window of the program on screen), "Выполнение..." by its own. A key sent
# while the window is busy can be lost: both sent again every 3 s until the
# window is up.
shown() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
alone=$(shown)
run=""
tries=0
menu=""
while [ -z "$run" ]; do
    if [ $((tries % 30)) -eq 0 ]; then
        [ $tries -le 600 ] || fail "the window 'Выполнение' did not open"
        xdotool key Escape Escape
        xdotool windowfocus --sync "$main" 2>/dev/null || true
        xdotool key alt+Cyrillic_ef
        menu=asked
    fi
    if [ "$menu" = asked ] && [ "$(shown)" -gt "$alone" ]; then
        xdotool key Cyrillic_pe
        menu=used
    fi
    tries=$((tries + 1))
    sleep 0.1
    opened
done

if [ "$side" = panel ]; then
    # No window "Выполнение" of its own, the grown main window within the
    # screen, and no other window of the program over it.
    eval "$(xdotool getdisplaygeometry --shell)"
    screen_width=$WIDTH
    screen_height=$HEIGHT
    tries=0
    while :; do
        problem=""
        set -- $(frame "$main")
        [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ "$3" -le "$screen_width" ] && [ "$4" -le "$screen_height" ] ||
            problem="the main window ($1,$2 to $3,$4) leaves the screen ${screen_width}x$screen_height"
        for window in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            [ "$window" = "$main" ] && continue
            set -- $(frame "$main") $(frame "$window")
            [ "$5" -ge "$3" ] || [ "$7" -le "$1" ] || [ "$6" -ge "$4" ] || [ "$8" -le "$2" ] ||
                problem="a window '$(xdotool getwindowname "$window")' ($5,$6 to $7,$8) stands over the main one ($1,$2 to $3,$4)"
        done
        [ -z "$problem" ] && break
        tries=$((tries + 1))
        [ $tries -le 300 ] || fail "$problem"
        sleep 0.1
    done
    # Closed (Escape, as the window's own would be), the panel gives the
    # main window back its size and its place.
    xdotool key Escape
    tries=0
    until [ "$(frame "$main")" = "$before" ]; do
        tries=$((tries + 1))
        [ $tries -le 300 ] || fail "with the panel closed the main window stands at $(frame "$main"), not at $before"
        sleep 0.1
    done
    echo "1 passed, 0 failed"
    exit 0
fi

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
