#!/bin/sh
# Alt with a menu's letter under a Latin layout, in a real X server with a
# window manager (the server's layout is Latin): Alt+B, the key that
# carries «И», opens "Исходный текст" and types nothing into the source
# pane; Alt+Z («Я», no menu) does nothing; in the open menu C, the key of
# «С», runs "Создать новый". The menu and the source are read as a screen
# reader reads them (AT-SPI).
#
# Usage: xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- sh endtoend_altkey.sh PATH-TO-MINIPAS
set -eu

program=$(realpath "$1")
test_name=endtoend_altkey
. "$(dirname "$0")/endtoend_common.sh"
. "$(dirname "$0")/endtoend_atspi.sh"

start_accessible_session "$program"
await "text|Исходный текст" focused
source=$(probe text "Исходный текст")
[ -n "$source" ] || fail "the source pane holds no example"

# Alt+Z first: once the menu that Alt+B opens shows, Alt+Z is handled too.
xdotool key alt+z alt+b
await_shown "popup menu" "Исходный текст"
xdotool key Escape
await_gone "popup menu" "Исходный текст"
[ "$(probe text "Исходный текст")" = "$source" ] ||
    fail "Alt+Z or Alt+B changed the source: '$(probe text "Исходный текст")'"

xdotool key alt+b
await_shown "popup menu" "Исходный текст"
xdotool key c
await "" text "Исходный текст"
echo "1 passed, 0 failed"
