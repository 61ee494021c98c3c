#!/bin/sh
# A long F10 and the run panel in a real X server with a window manager,
# read through AT-SPI. F10 on a 5 MB program shows a progress window with
# the caption "Трансляция" that asks for no minimise or maximise button;
# Alt+F4 on it, and then Escape, cancel the translation: the window goes
# for good, the box «Трансляция отменена.» says so, and the result panes
# are as before F10 (its text: mainwindow_test). A whole F10 then, and «Выполнение» opened as a panel
# (1024x768): the wheel still scrolls the assembler pane it marks.
#
# The program is stopped (SIGSTOP) from the moment its progress window is
# seen until the key that closes it is sent, so that the translation
# cannot end first whatever the machine's speed.
#
# Usage: xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- sh endtoend_session.sh PATH-TO-MINIPAS
set -eu

program=$(realpath "$1")
test_name=endtoend_session
. "$(dirname "$0")/endtoend_common.sh"
. "$(dirname "$0")/endtoend_atspi.sh"

# 750,000 assignments, 5 MB, Windows-1251 with CR LF.
awk 'BEGIN {
    printf "PROGRAM P;\r\nVAR A,B:INTEGER\r\nBEGIN\r\n"
    for (i = 0; i < 750000; i++) printf "A:=B;\r\n"
    printf "A:=B\r\nEND\r\n"
}' >"$work/big.pas"

start_wm
trap 'kill -CONT $pid 2>/dev/null; kill $wm 2>/dev/null; cleanup' EXIT
cd "$work"
"$program" "$work/big.pas" >"$work/log" 2>&1 &
pid=$!
main=$(find_window "учебный транслятор" 60) || true
[ -n "$main" ] || fail "the main window did not appear"
wait_until probe up || fail "the main window did not show through AT-SPI"
memo8="Текст на языке Assembler"
filled() { set -- $(probe caret "$memo8"); [ "${2:-0}" -gt 0 ]; }

# F10, then KEY on its progress window: the program stopped meanwhile.
cancel_f10() {
    key=$1
    xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
    xdotool key F10
    progress=""
    tries=0
    while [ -z "$progress" ]; do  # looked for often: --sync looks every half second
        progress=$(xdotool search --onlyvisible --name "^Трансляция$" 2>/dev/null | head -n 1) || true
        tries=$((tries + 1))
        [ $tries -le 3000 ] || fail "F10 showed no progress window 'Трансляция'"
        [ -n "$progress" ] || sleep 0.02
    done
    kill -STOP "$pid"
    xprop -id "$progress" _NET_WM_NAME | grep -q '= "Трансляция"$' ||
        fail "the progress window's caption: $(xprop -id "$progress" _NET_WM_NAME)"
    # Motif hints: flags, functions, decorations; minimise 0x8 and maximise
    # 0x10 among the functions, 0x20 and 0x40 among the decorations.
    set -- $(xprop -id "$progress" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')
    [ $(($2 & 0x18)) -eq 0 ] && [ $(($3 & 0x60)) -eq 0 ] || fail "the progress window asks for minimise or maximise: Motif hints $*"
    xdotool windowactivate "$progress"
    tries=0
    until [ "$(xdotool getactivewindow 2>/dev/null)" = "$progress" ]; do
        tries=$((tries + 1))
        [ $tries -le 300 ] || fail "the window manager did not activate the progress window"
        sleep 0.1
    done
    xdotool key "$key"
    kill -CONT "$pid"
    box=$(find_window "Трансляция отменена." 60) || true
    [ -n "$box" ] || fail "$key on the progress window brought no box 'Трансляция отменена.'"
    ! xdotool search --onlyvisible --name "^Трансляция$" >/dev/null 2>&1 || fail "the progress window stayed after $key"
    xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
    xdotool key Return
    window_gone "Трансляция отменена." || fail "Return did not close the box"
    ! filled || fail "the assembler pane was filled by the F10 cancelled with $key"
    await "" text "Отформатированный текст"
}

cancel_f10 alt+F4
cancel_f10 Escape

xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
xdotool key F10
wait_until filled || fail "F10 left the assembler pane empty"
await "Результат" page
xdotool key alt+a g  # "Фазы транслятора", "Выполнение..."
await_some label "Выполнено шагов"
set -- $(probe place "$memo8")
xdotool mousemove "$1" "$2"
top=$(probe top "$memo8")
scrolled() { [ "$(probe top "$memo8")" != "$top" ]; }
xdotool click --repeat 3 5  # the wheel, down
wait_until scrolled || fail "the wheel did not scroll the assembler pane with the run open (top at $top)"
echo "1 passed, 0 failed"
