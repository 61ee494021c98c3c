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

# Waits until `probe ARGS...` prints $1, asking at most 300 times (60 s and
# more on a busy machine); fails saying what it printed last.
await() {
    expected=$1
    shift
    tries=0
    until [ "$(probe "$@" || true)" = "$expected" ]; do
        tries=$((tries + 1))
        [ $tries -le 300 ] || fail "$* gave '$(probe "$@" || true)', not '$expected'"
        sleep 0.2
    done
}

# Waits as await does until `probe ARGS...` prints anything.
await_some() {
    tries=0
    until [ -n "$(probe "$@" || true)" ]; do
        tries=$((tries + 1))
        [ $tries -le 300 ] || fail "$* gave nothing"
        sleep 0.2
    done
}

# Waits until a ROLE named NAME shows ($1 $2), or until none does ($1 gone
# $2 $3), asking at most 300 times.
await_shown() {
    tries=0
    until probe shown "$1" "$2"; do
        tries=$((tries + 1))
        [ $tries -le 300 ] || fail "no $1 '$2' showed"
        sleep 0.2
    done
}
await_gone() {
    tries=0
    while probe shown "$1" "$2"; do
        tries=$((tries + 1))
        [ $tries -le 300 ] || fail "the $1 '$2' stayed"
        sleep 0.2
    done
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
