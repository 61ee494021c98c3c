#!/bin/sh
# The load dialog in a real X server with a window manager: Ctrl+O, a file
# name typed, Enter. The file loads and no window of the program but the
# main one stays on screen (the name's completion popup went with the
# dialog).
#
# Usage: xvfb-run -a sh endtoend_open.sh PATH-TO-MINIPAS
set -eu

program=$(realpath "$1")
test_name=endtoend_open
. "$(dirname "$0")/endtoend_common.sh"

start_wm
trap 'kill $wm 2>/dev/null; cleanup' EXIT
printf 'program opened;\r\nbegin\r\nend\r\n' >"$work/opened.pas"
start_program "$program"
main=$(find_window "учебный транслятор" 60) || true
[ -n "$main" ] || fail "the main window did not appear"
shown() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }

tries=0
while [ "$(shown)" -le 1 ]; do
    if [ $((tries % 30)) -eq 0 ]; then
        [ $tries -le 300 ] || fail "Ctrl+O opened no dialog"
        xdotool windowfocus --sync "$main" 2>/dev/null || true
        xdotool key ctrl+o
    fi
    tries=$((tries + 1))
    sleep 0.1
done
# The completion popup shows while typing, once the dialog has listed the
# folder: a name typed before that gets none. Until the popup shows, the
# last letter is typed again every 3 s (at most 30 s).
xdotool type --delay 50 "opened"
tries=0
while [ "$(shown)" -lt 3 ]; do
    tries=$((tries + 1))
    [ $tries -le 300 ] || fail "no completion popup while typing the name"
    if [ $((tries % 30)) -eq 0 ]; then
        xdotool key BackSpace
        xdotool type --delay 50 "d"
    fi
    sleep 0.1
done
xdotool type --delay 50 ".pas"
xdotool key Return

# The source pane gets the file: the title stays, the dialog goes; then
# only the main window is left, and it stays so.
tries=0
while [ "$(shown)" -ne 1 ]; do
    tries=$((tries + 1))
    [ $tries -le 300 ] || fail "$(shown) windows still shown 30 s after Enter (the completion popup stayed)"
    sleep 0.1
done
# A popup that comes back does so by itself, after the dialog has gone:
# no event of the program marks the moment, so a second is given for it.
sleep 1
[ "$(shown)" -eq 1 ] || fail "a window came back after the dialog closed"
echo "1 passed, 0 failed"
