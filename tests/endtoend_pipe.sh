#!/bin/sh
# The real program saving a source of over 64 KiB into a named pipe whose
# reader takes 10 bytes and leaves: the window must give its error box and
# live on (a write into the left pipe once killed it with SIGPIPE).
#
# Usage: xvfb-run -a sh endtoend_pipe.sh PATH-TO-MINIPAS
set -eu

minipas=$(realpath "$1")
test_name=endtoend_pipe
. "$(dirname "$0")/endtoend_common.sh"

{
    printf 'program p;\r\nvar a:integer\r\nbegin\r\n'
    i=0
    while [ "$i" -lt 12000 ]; do printf '  a:=a;\r\n'; i=$((i + 1)); done
    printf 'end\r\n'
} >"$work/big.pas"
mkfifo "$work/p"
head -c 10 <"$work/p" >"$work/ten" &
reader=$!
trap 'kill "$reader" 2>/dev/null || true; cleanup' EXIT  # a reader still waiting for a writer goes too

cd "$work"
"$minipas" "$work/big.pas" >"$work/log" 2>&1 &
pid=$!
main=$(find_window "учебный транслятор") || true
[ -n "$main" ] || fail "the main window did not appear"
save_source_as "$main" "p"

box=$(find_window "Ошибка" 30) || true
kill -0 "$pid" 2>/dev/null || { wait "$pid" || status=$?; fail "minipas ended (status ${status:-0}) saving into the pipe"; }
[ -n "$box" ] || fail "no error box after the reader left"
wait "$reader" || true
[ "$(wc -c <"$work/ten")" -eq 10 ] || fail "the reader did not get its 10 bytes"
echo "endtoend_pipe: a reader that leaves gives the error box, and the window lives on"
echo "1 passed, 0 failed"
