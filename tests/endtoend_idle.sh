#!/bin/sh
# After F10 on a large program the window goes idle and stays so: in a
# real X server with a window manager (openbox), as a student would start
# it (`minipas FILE`). A wrapped pane that kept wrapping or re-laying out
# lines nobody sees would keep the program busy long after the panes were
# filled. Idle means that the program's CPU time grows by less than
# 0.05 s in a second (a blinking caret costs a few milliseconds).
#
# Usage: xvfb-run -a sh endtoend_idle.sh PATH-TO-MINIPAS LINES
set -eu

program=$(realpath "$1")
lines=$2
test_name=endtoend_idle
. "$(dirname "$0")/endtoend_common.sh"

start_wm
trap 'kill $wm 2>/dev/null; cleanup' EXIT

# A program of two variables and many assignments, Windows-1251 with CR LF.
awk -v n="$lines" 'BEGIN {
    printf "PROGRAM P;\r\nVAR A,B:INTEGER;\r\nBEGIN\r\n"
    for (i = 0; i < n; i++) printf "A:=B;\r\n"
    printf "END.\r\n"
}' >"$work/big.pas"

ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)

# Waits at most $1 seconds until a second passes with less than 0.05 s of
# CPU; says how long it waited.
wait_idle() {
    waited=0
    last=$(ticks)
    while :; do
        sleep 1
        waited=$((waited + 1))
        now=$(ticks) || fail "the program ended"
        [ $((now - last)) -lt $((hz / 20)) ] && return 0
        [ "$waited" -ge "$1" ] && return 1
        last=$now
    done
}

cd "$work"
"$program" "$work/big.pas" >"$work/log" 2>&1 &
pid=$!
main=$(find_window "учебный транслятор" 60) || true
[ -n "$main" ] || fail "the main window did not appear"
wait_idle 120 || fail "not idle within 120 s after loading"
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
before=$(ticks)
xdotool key F10
waited=0  # F10 at work: its CPU time rises
while [ $(($(ticks) - before)) -lt $((hz / 10)) ]; do
    sleep 0.2
    waited=$((waited + 1))
    [ "$waited" -lt 300 ] || fail "F10 did nothing within 60 s"
done
wait_idle 180 || fail "still busy 180 s after F10 ($(( ($(ticks) - before) / hz )) s of CPU)"
settled=$(ticks)
sleep 5  # what is measured: the program's CPU over 5 s of doing nothing
after=$(ticks)
[ $((after - settled)) -lt $((hz / 4)) ] ||
    fail "busy again after settling: $(( (after - settled) * 1000 / hz )) ms of CPU in 5 s"
echo "1 passed, 0 failed"
