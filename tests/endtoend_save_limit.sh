#!/bin/sh
# The real program against what would end it in the middle of a save: run
# under a file size limit (ulimit -f 1000, as `prlimit --fsize`), a 2 MB
# source saved with Ctrl+S and «Сохранить» gives the error box and the
# window lives on, with no hidden file left beside the target (the limit
# once ended the program with SIGXFSZ). Then the signals that end it: the
# program catches SIGTERM and SIGHUP (so that a save under way can roll
# back first) and keeps SIGINT ignored as its starter left it, and
# SIGTERM with no save under way ends it as it always did.
#
# Usage: xvfb-run -a sh endtoend_save_limit.sh PATH-TO-MINIPAS
set -eu

minipas=$(realpath "$1")
test_name=endtoend_save_limit
. "$(dirname "$0")/endtoend_common.sh"

yes '  a:=a;' | head -n 230000 | sed 's/$/\r/' >"$work/body"
{
    printf 'program p;\r\nvar a:integer\r\nbegin\r\n'
    cat "$work/body"
    printf 'end\r\n'
} >"$work/big.pas"
rm "$work/body"

cd "$work"
prlimit --fsize=1024000 "$minipas" "$work/big.pas" >"$work/log" 2>&1 &
pid=$!
main=$(find_window "учебный транслятор") || true
[ -n "$main" ] || fail "the main window did not appear"
save_source_as "$main" "copy.pas"

box=$(find_window "Ошибка" 30) || true
kill -0 "$pid" 2>/dev/null || { wait "$pid" || status=$?; fail "minipas ended (status ${status:-0}) saving past the file size limit"; }
[ -n "$box" ] || fail "no error box for a save past the file size limit"
left=$(ls -A "$work" | grep -v -x -e big.pas -e log || true)
[ -z "$left" ] || fail "left in the folder: $left"

# SigCgt and SigIgn in /proc: a mask in hexadecimal, signal N at bit N-1.
has() {
    mask=$(sed -n "s/^$1:[[:space:]]*//p" "/proc/$pid/status")
    [ $(( (0x$mask >> ($2 - 1)) & 1 )) -eq 1 ]
}
has SigCgt 15 && has SigCgt 1 || fail "SIGTERM and SIGHUP are not caught"
has SigIgn 2 || fail "SIGINT, ignored by the shell that started it in the background, is no longer ignored"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 143 ] || fail "SIGTERM with no save under way: status $status, not 143 (ended by the signal)"
echo "endtoend_save_limit: a save past the file size limit gives the error box; SIGTERM ends the program as before"
echo "1 passed, 0 failed"
