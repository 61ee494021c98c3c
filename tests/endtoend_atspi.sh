# What the end-to-end scripts that look through AT-SPI share: the program's
# accessibility switched on, and tests/atspi_probe.py asked for what a
# screen reader would see. Sourced after endtoend_common.sh, in a script
# started under dbus-run-session (the accessibility bus is started on that
# session bus when first asked for). Debian's at-spi2-core and
# python3-pyatspi come from scripts/install-deps.

[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no session bus: start the script under dbus-run-session"
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || fail "python3-pyatspi is missing (scripts/install-deps)"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
probe_script="$(cd "$(dirname "$0")" && pwd)/atspi_probe.py"  # before start_program leaves for the work folder

probe() {
    /usr/bin/python3 "$probe_script" "$@" 2>/dev/null
}

# Asks CONDITION (a command and its words) at most 300 times (60 s and
# more on a busy machine) until it holds; false if it never does.
wait_until() {
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        [ $tries -le 300 ] || return 1
        sleep 0.2
    done
}

prints() {  # whether `probe ARGS...` ($2...) prints $1
    expected=$1
    shift
    [ "$(probe "$@" || true)" = "$expected" ]
}
prints_some() { [ -n "$(probe "$@" || true)" ]; }
not_shown() { ! probe shown "$1" "$2"; }
program_ended() { ! kill -0 "$pid" 2>/dev/null; }

# Waits until `probe ARGS...` prints $1; fails saying what it printed last.
await() {
    expected=$1
    shift
    wait_until prints "$expected" "$@" || fail "$* gave '$(probe "$@" || true)', not '$expected'"
}
# Waits until `probe ARGS...` prints anything.
await_some() { wait_until prints_some "$@" || fail "$* gave nothing"; }
# Waits until a ROLE named NAME shows ($1 $2), or until none does.
await_shown() { wait_until probe shown "$1" "$2" || fail "no $1 '$2' showed"; }
await_gone() { wait_until not_shown "$1" "$2" || fail "the $1 '$2' stayed"; }

# Starts the window manager and the program with its accessibility on,
# ending both with the script.
start_accessible_session() {
    start_wm
    trap 'kill $wm 2>/dev/null; cleanup' EXIT
    start_accessible "$1"
}

# Presses KEYS until `probe ARGS...` prints $1, at most $2 times; each
# press must change what it prints (as Tab moves the focus) before the next.
press_until() {
    expected=$1
    times=$2
    keys=$3
    shift 3
    n=0
    last=$(probe "$@" || true)
    until [ "$last" = "$expected" ]; do
        n=$((n + 1))
        [ $n -le "$times" ] || fail "$keys pressed $times times: $* gave '$last', not '$expected'"
        xdotool key $keys
        tries=0
        now=$(probe "$@" || true)
        while [ "$now" = "$last" ]; do
            tries=$((tries + 1))
            [ $tries -le 300 ] || fail "$keys changed nothing: $* still gave '$last'"
            sleep 0.2
            now=$(probe "$@" || true)
        done
        last=$now
    done
}

# Starts the program and waits until its main window is up and active.
start_accessible() {
    start_program "$1"
    main=$(find_window "учебный транслятор" 60) || true
    [ -n "$main" ] || fail "the main window did not appear"
    tries=0
    until probe up; do
        tries=$((tries + 1))
        [ $tries -le 300 ] || fail "the main window did not show through AT-SPI"
        sleep 0.2
    done
    xdotool windowfocus --sync "$main"
}
