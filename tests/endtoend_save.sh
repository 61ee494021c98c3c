#!/bin/sh
# Saves the assembler text through the saving window, as a user would, in a
# real X server: start minipas in an empty folder, press F10, click the save
# button of the page "Результат", open the subfolder "out" in the folder
# list, type the name, click "Сохранить"; then compare the file byte for
# byte with what minipas-batch writes for the same source.
#
# Usage: xvfb-run -a sh endtoend_save.sh PATH-TO-MINIPAS PATH-TO-MINIPAS-BATCH SOURCE.pas
# where SOURCE.pas is the program that the source pane holds at start.
set -eu

minipas=$(realpath "$1")
batch=$(realpath "$2")
source=$(realpath "$3")

test_name=endtoend_save
. "$(dirname "$0")/endtoend_common.sh"
mkdir "$work/out"

# Whether a window with this title is shown, after a moment to appear.
shown() {
    sleep 0.3
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}

# Clicks at a point of a window, in its own coordinates.
click() {
    xdotool mousemove --sync --window "$1" "$2" "$3" click 1
}

start_program "$minipas"

main=$(find_window "учебный транслятор") || true
[ -n "$main" ] || fail "the main window did not appear"
xdotool windowfocus --sync "$main"
xdotool key F10  # run all: the page "Результат" comes up with the assembler text
sleep 0.5

# The page's save button sits at its top right, left of the pane's right
# edge; where exactly depends on the fonts of the menu bar and of the tabs.
# The first guess is where it is with this project's fonts; the others cover
# a few pixels more or less. Clicks that miss land on the page's background
# or heading, which do nothing.
opened=""
for y in 32 26 38 20 44; do
    for x in 267 259 275; do
        click "$main" "$x" "$y"
        if shown "Сохранение"; then
            opened="$x,$y"
            break 2
        fi
    done
done
[ -n "$opened" ] || fail "no click opened the saving window"

save=$(find_window "Сохранение")
xdotool windowfocus --sync "$save"
# Focus starts on the drive list; Tab twice reaches the folder list, whose
# selected row is the current folder. Down selects its first subfolder, out,
# and Enter opens it. Shift+Tab goes back to the name.
xdotool key --delay 100 Tab Tab Down Return shift+Tab ctrl+a
xdotool type --delay 50 "lum.asm"
click "$save" 84 384  # "Сохранить"
sleep 0.5
if shown "Сохранение"; then
    fail "the saving window is still open"
fi

[ -f "$work/out/lum.asm" ] || fail "no file out/lum.asm; the folder holds: $(ls -A "$work" "$work/out")"
"$batch" --pane 8 "$source" >"$work/expected.asm"
[ "$(wc -l <"$work/expected.asm")" -eq 49 ] || fail "minipas-batch did not give 49 lines"
cmp "$work/expected.asm" "$work/out/lum.asm" || fail "the saved file differs from the expected 49 lines"
echo "endtoend_save: the assembler text saved through the saving window (save button found at $opened)"
echo "1 passed, 0 failed"
