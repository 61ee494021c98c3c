#!/bin/sh
# The real program in a real X server, as a user drives it: F10 translates
# the example without a message box; a faulty source makes F10 show the
# box "Трансляция отменена.", which Enter closes.
#
# Usage: xvfb-run -a sh endtoend.sh PATH-TO-MINIPAS
set -eu

program=$1
title=" minipas — учебный транслятор"
cancelled="Трансляция отменена."
test_name=endtoend
. "$(dirname "$0")/endtoend_common.sh"

alive() {
    kill -0 "$pid" 2>/dev/null || fail "the program ended by itself"
}

start_program "$program"

main=$(find_window "учебный транслятор" 30) || true
[ -n "$main" ] || fail "the main window did not show within 30 s"
[ "$(xdotool getwindowname "$main")" = "$title" ] || fail "the caption is '$(xdotool getwindowname "$main")'"

if f10_cancels "$main"; then fail "F10 on the example showed '$cancelled'"; fi
alive

# The source pane has the focus: "x" before "program" spoils the heading.
xdotool windowfocus --sync "$main"
xdotool key ctrl+Home
xdotool type --delay 50 x
xdotool key F10
box=$(find_window "$cancelled" 60) || true
[ -n "$box" ] || fail "F10 on a faulty source showed no '$cancelled'"
xdotool windowfocus --sync "$box"
xdotool key Return
window_gone "$cancelled" || fail "Enter did not close '$cancelled'"
alive

echo "endtoend: the window, F10 on the example and on a faulty source"
echo "1 passed, 0 failed"
