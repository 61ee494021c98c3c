# What the end-to-end scripts share: a work folder that goes away with the
# script, the program started in it, and finding windows by their titles.
# Sourced by a script that sets $test_name first.

work=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "$test_name: FAIL: $*" >&2
    [ -s "$work/log" ] && sed 's/^/  minipas: /' "$work/log" >&2
    echo "0 passed, 1 failed"
    exit 1
}

# Starts the program in the work folder, where the saving window starts.
start_program() {
    cd "$work"
    "$1" >"$work/log" 2>&1 &
    pid=$!
}

# The first visible window whose name holds $1, waiting at most $2 seconds
# (20 when not given).
find_window() {
    timeout "${2:-20}" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

# Starts openbox and waits (at most 30 s) until it manages windows: a
# window mapped before that may stay unmapped for good. Sets $wm.
start_wm() {
    command -v openbox >/dev/null || fail "openbox is missing (scripts/install-deps)"
    openbox >/dev/null 2>&1 &
    wm=$!
    i=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        i=$((i + 1))
        [ $i -lt 300 ] || fail "openbox did not start within 30 s"
        sleep 0.1
    done
}
