#!/bin/sh
# A student without a mouse, in a real X server with a window manager: the
# keys alone (xdotool) type a program, run F10, turn to each result page
# with Ctrl+Tab, Tab into its first pane, scroll it to the end, Tab on to
# its save button and press it (the saving window opens; Alt+F4 closes it),
# open «Разбор» and «Выполнение» from the menu by their letters' keys and
# step them, open About, and quit. What has the focus, which page shows and
# what the panes hold are read as a screen reader reads them (AT-SPI).
#
# Usage: xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- sh endtoend_keyboard.sh PATH-TO-MINIPAS
set -eu

program=$(realpath "$1")
test_name=endtoend_keyboard
. "$(dirname "$0")/endtoend_common.sh"
. "$(dirname "$0")/endtoend_atspi.sh"

start_accessible_session "$program"
await "text|Исходный текст" focused

# A program typed over the example (the X server's layout is Latin).
xdotool key ctrl+a Delete
program="program p;
var x,y:integer
begin
  x:=y;
  case x of
    1: y:=x;
  end
  y:=x
end"
echo "$program" | while IFS= read -r line; do
    xdotool type --delay 30 "$line"
    xdotool key Return
done
await "$program" text "Исходный текст"
xdotool key F10
await "Результат" page
tries=0
until probe text "Текст на языке Assembler" | grep -q "mov Y,AX"; do
    tries=$((tries + 1))
    [ $tries -le 300 ] || fail "F10 wrote no assembler text: '$(probe text "Текст на языке Assembler")'"
    sleep 0.2
done

# Each page: its first pane, then its save button, as Tab reaches them.
pages="Текст|Отформатированный текст|Сохранить отформатированный текст в файле...
Слова|Таблица слов|Сохранить таблицу слов в файле...
Лексемы|Таблица символических имён|Сохранить таблицы и список лексем в файле...
Ошибки|Вывод ошибок|Сохранить вывод ошибок в файле...
Результат|Текст на языке Assembler|Сохранить текст на языке Assembler в файле..."
echo "$pages" | while IFS='|' read -r page pane save; do
    xdotool key ctrl+Tab
    await "$page" page
    press_until "text|$pane" 18 Tab focused
    xdotool key ctrl+End  # the caret to the end of the text, the pane scrolling with it
    set -- $(probe caret "$pane")
    [ "$2" -gt 0 ] || fail "the pane '$pane' is empty"
    await "$2 $2" caret "$pane"
    press_until "push button|$save" 18 Tab focused
    xdotool key space
    saving=$(find_window "Сохранение" 60) || true
    [ -n "$saving" ] || fail "Space on '$save' opened no saving window"
    # The saving window keeps Escape from closing it (SaveUnit.cpp): the
    # window manager's Alt+F4 closes it, once it is the active window.
    tries=0
    until [ "$(xdotool getactivewindow 2>/dev/null)" = "$saving" ]; do
        tries=$((tries + 1))
        [ $tries -le 300 ] || fail "the saving window did not become the active window"
        sleep 0.2
    done
    xdotool key alt+F4
    tries=0
    while xdotool search --onlyvisible --name "Сохранение" >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ $tries -le 300 ] || fail "Alt+F4 did not close the saving window"
        sleep 0.2
    done
    await "push button|$save" focused
done

# «Разбор»: Alt and the key of Ф (A) opens "Фазы транслятора", the key of
# Р (H) its item "Разбор..."; Tab to "Следующее слово", Space steps.
xdotool key alt+a h
tree=$(find_window "^Разбор$" 60) || true
[ -n "$tree" ] || fail "Alt+A, H opened no window 'Разбор'"
press_until "push button|Следующее слово" 10 Tab focused
await_some label "Слово 1 «PROGRAM»"  # and what the check expects there
xdotool key space space
await_some label "Слово 3 «;»"
xdotool key Escape
window_gone "^Разбор$" 60 || fail "Escape did not close the window 'Разбор'"

# «Выполнение»: the key of П (G); at 1024x768 a panel with the focus on "Шаг".
xdotool windowfocus --sync "$main"
xdotool key alt+a g
await "push button|Шаг" focused
await "Выполнено шагов: 0" label "Выполнено шагов"
xdotool key space space space
await "Выполнено шагов: 3" label "Выполнено шагов"
xdotool key Escape
await "push button|Сохранить текст на языке Assembler в файле..." focused  # back where it was

# About: the key of О (J).
xdotool key alt+j
about=$(find_window "О программе" 60) || true
[ -n "$about" ] || fail "Alt+J opened no window 'О программе'"
xdotool key Escape
window_gone "О программе" 60 || fail "Escape did not close About"

xdotool key ctrl+q
wait_until program_ended || fail "Ctrl+Q did not end the program"
pid=""
echo "1 passed, 0 failed"
