#!/bin/sh
# The window "Разбор" in a real X server with a window manager: opened from
# the menu after F10 on the example, it stands beside the main window, on
# its right, top edges level, without covering it.
#
# Usage: xvfb-run -a -s "-screen 0 1920x1080x24" sh endtoend_tree.sh PATH-TO-MINIPAS
set -eu

program=$(realpath "$1")
test_name=endtoend_tree
. "$(dirname "$0")/endtoend_common.sh"

start_wm
trap 'kill $wm 2>/dev/null; cleanup' EXIT
map_letters Cyrillic_ef
start_program "$program"
main=$(find_window "учебный транслятор")
[ -n "$main" ] || fail "the main window did not appear"
xdotool windowfocus --sync "$main"
xdotool key F10

# "Фазы транслятора" by its letter; once its menu is up, the item before
# its last ("Разбор...", above "Схема..."). A
# key sent while the window is still busy with F10 can be lost: sent again
# every 3 s.
windows() { xdotool search --onlyvisible --classname minipas 2>/dev/null | wc -l; }
before=$(windows)
tries=0
while [ "$(windows)" -le "$before" ]; do
    if [ $((tries % 30)) -eq 0 ]; then
        [ $tries -le 300 ] || fail "the menu 'Фазы транслятора' did not open"
        xdotool windowfocus --sync "$main"
        xdotool key alt+Cyrillic_ef
    fi
    tries=$((tries + 1))
    sleep 0.1
done
xdotool key Up Up Return
tree=$(find_window "^Разбор$")
[ -n "$tree" ] || fail "the window 'Разбор' did not appear"

# The frames as the window manager placed them: left, top, right.
frame() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$X $Y $((X + WIDTH))"
}
tries=0
while :; do
    set -- $(frame "$main") $(frame "$tree")
    # main: $1 $2 $3; tree: $4 $5 $6; the frames' borders differ by a few pixels
    if [ "$4" -ge "$3" ] && [ $(( $5 - $2 )) -le 4 ] && [ $(( $2 - $5 )) -le 4 ]; then
        break
    fi
    tries=$((tries + 1))
    [ $tries -le 300 ] || fail "the window 'Разбор' is at $4,$5, not beside the main window (at $1,$2 to $3)"
    sleep 0.1
done
echo "1 passed, 0 failed"
