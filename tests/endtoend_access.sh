#!/bin/sh
# What assistive tools and the window manager are told, in a real X server
# with a window manager: through AT-SPI every pane, button, page tab and
# menu of the main window has a role and a name, and so has every one of
# the windows «Разбор» and «Выполнение» once open; the fixed-size main
# window asks for no maximise button (Motif hints) and cannot be resized
# (its least and largest sizes are one).
#
# Usage: xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- sh endtoend_access.sh PATH-TO-MINIPAS
set -eu

program=$(realpath "$1")
test_name=endtoend_access
. "$(dirname "$0")/endtoend_common.sh"
. "$(dirname "$0")/endtoend_atspi.sh"

start_accessible_session "$program"

check_names() {
    report=$(probe names) || fail "$1: $(echo "$report" | grep PROBLEM | tr '\n' ' ')"
}
check_names "the main window"

xdotool key F10
await "Результат" page
xdotool key alt+a h
tree=$(find_window "^Разбор$" 60) || true
[ -n "$tree" ] || fail "the window 'Разбор' did not open"
await_shown "push button" "Следующее слово"
check_names "with «Разбор» open"
xdotool windowfocus --sync "$tree"
xdotool key Escape
xdotool windowfocus --sync "$main"
xdotool key alt+a g
await_some label "Выполнено шагов"
check_names "with «Выполнение» open"
xdotool key Escape

# Motif hints: flags, functions, decorations; the maximise function is
# bit 0x10, its button bit 0x40.
set -- $(xprop -id "$main" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')
[ $(($2 & 0x10)) -eq 0 ] && [ $(($3 & 0x40)) -eq 0 ] || fail "the main window asks for maximising: Motif hints $*"
sizes=$(xprop -id "$main" WM_NORMAL_HINTS)
least=$(echo "$sizes" | sed -n 's/.*minimum size: //p')
largest=$(echo "$sizes" | sed -n 's/.*maximum size: //p')
[ -n "$least" ] && [ "$least" = "$largest" ] || fail "the main window is resizable: $sizes"
echo "$report" | sed 's/^/  /'
echo "1 passed, 0 failed"
