#!/bin/sh
# The run as a panel inside the main window, in a real X server with a
# window manager, on a screen with no room beside the main window for a
# window of its own (1024x768, or 2560x1600 at QT_SCALE_FACTOR=2): the
# panel is as wide as its table's columns need, the screen having room for
# them, so that every column, the hexadecimal one last, shows whole (read
# through AT-SPI: each cell of the first row within the table).
#
# Usage: xvfb-run -a -s "-screen 0 WxHx24" dbus-run-session -- sh endtoend_columns.sh PATH-TO-MINIPAS
set -eu

program=$(realpath "$1")
test_name="endtoend_columns (${QT_SCALE_FACTOR:-1}x)"
. "$(dirname "$0")/endtoend_common.sh"
. "$(dirname "$0")/endtoend_atspi.sh"

start_accessible_session "$program"
xdotool key F10
await "Результат" page
xdotool key alt+a g  # "Фазы транслятора", "Выполнение..."
await_some label "Выполнено шагов"
window=$(xdotool search --onlyvisible --name "^Выполнение$" 2>/dev/null | head -n 1) || true
[ -z "$window" ] || fail "the run opened as a window of its own, not as a panel"
await "shown" columns
echo "1 passed, 0 failed"
