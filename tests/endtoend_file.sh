#!/bin/sh
# minipas FILE in a real X server: a file named on the command line is
# loaded at start (a UTF-8 file whose program F10 rejects, where the
# example passes), and a file that cannot be read shows the error box and
# leaves the example.
#
# Usage: xvfb-run -a sh endtoend_file.sh PATH-TO-MINIPAS
set -eu

program=$(realpath "$1")
test_name=endtoend_file
. "$(dirname "$0")/endtoend_common.sh"

# Starts minipas in the work folder with one argument.
start_with() {
    cd "$work"
    "$program" "$1" >"$work/log" 2>&1 &
    pid=$!
}

stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
}

# F10 in the main window; whether the box "Трансляция отменена." came up.
run_all_fails() {
    main=$(find_window "учебный транслятор") || true
    [ -n "$main" ] || fail "the main window did not appear"
    f10_cancels "$main"
}

printf '\357\273\277программа ёлка;\r\n' >"$work/faulty.pas"
start_with "$work/faulty.pas"
run_all_fails || fail "F10 after 'minipas faulty.pas' translated the example"
stop

start_with "$work/missing.pas"
box=$(find_window "Ошибка") || true
[ -n "$box" ] || fail "no error box for a file that does not exist"
xdotool windowfocus --sync "$box"
xdotool key Return
window_gone "Ошибка" || fail "Enter did not close the error box"
if run_all_fails; then fail "the example was not kept after a file that cannot be read"; fi
stop

echo "endtoend_file: minipas FILE loads the file; an unreadable one shows the error and keeps the example"
echo "1 passed, 0 failed"
