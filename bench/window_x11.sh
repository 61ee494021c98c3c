#!/bin/sh
# The window on a real display, as a student would try it: Xvfb with the
# openbox window manager, `minipas FILE`, F10 sent with xdotool. Prints one
# line of tab-separated figures:
#   seconds from F10 until the program is idle (its CPU time stops growing
#   for 1 s; the second of waiting is not counted), CPU seconds in the
#   following SECONDS, and the peak resident memory in KiB.
# With MENU_AT, instead: the seconds from a click on the first menu's title,
# MENU_AT seconds after F10, until the menu's window is mapped ("nan" after
# 120 s), and whether F10 was still at work then ("busy" or "done"). A click,
# not Alt+И: the server's keyboard has no И, and xdotool would map a spare
# key to it, send it and map it back; a program busy meanwhile reads the key
# after the map changed back, as no letter, and no menu opens.
#
#   window_x11.sh MINIPAS FILE [SECONDS [MENU_AT]]
set -eu
bin=$(realpath "$1"); file=$(realpath "$2"); after=${3:-60}; menuAt=${4:--1}
for c in Xvfb xdotool xdpyinfo xprop openbox python3; do
    command -v $c >/dev/null || { echo "window_x11.sh: $c is missing (scripts/install-deps)" >&2; exit 2; }
done
disp=""
for n in $(seq 90 140); do [ -e /tmp/.X$n-lock ] || { disp=:$n; break; }; done
Xvfb "$disp" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app="" wm=""
trap 'kill $app $wm $xvfb 2>/dev/null || true' EXIT INT TERM
export DISPLAY=$disp
i=0
until xdpyinfo >/dev/null 2>&1; do i=$((i + 1)); [ $i -lt 100 ] || exit 1; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
i=0  # a window mapped before the window manager runs may stay unmapped
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    i=$((i + 1)); [ $i -lt 300 ] || exit 1; sleep 0.1
done
(cd "$(dirname "$file")" && exec env -u QT_QPA_PLATFORM "$bin" "$file") >/dev/null 2>&1 &
app=$!
win=$(timeout 180 xdotool search --sync --onlyvisible --pid $app 2>/dev/null | head -n 1)
[ -n "$win" ] || { echo "window_x11.sh: no window within 180 s" >&2; exit 1; }
python3 - "$app" "$win" "$after" "$menuAt" <<'PY'
import os, subprocess, sys, time
app, win, after, menu_at = int(sys.argv[1]), sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
hz = os.sysconf("SC_CLK_TCK")

def cpu():
    with open(f"/proc/{app}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / hz

def idle(limit, since):  # seconds from `since` until 1 s without CPU
    last, still = cpu(), time.monotonic()
    while time.monotonic() - since < limit:
        time.sleep(0.05)
        now = cpu()
        if now != last:
            last, still = now, time.monotonic()
        elif time.monotonic() - still >= 1.0:
            return still - since
    return None

def windows():
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(app)],
                         capture_output=True, text=True).stdout
    return set(out.split())

if idle(300, time.monotonic()) is None:
    sys.exit("window_x11.sh: not idle within 300 s after loading")
subprocess.run(["xdotool", "windowactivate", "--sync", win], capture_output=True)
geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", win], capture_output=True, text=True).stdout
g = dict(line.split("=") for line in geometry.split())
shown = windows()
start = time.monotonic()
subprocess.run(["xdotool", "key", "F10"])
if menu_at >= 0:  # the menu probe alone: its figure, then the end
    time.sleep(menu_at)
    subprocess.run(["xdotool", "mousemove", "--window", win, "20", "10", "click", "1"])
    pressed = time.monotonic()
    while time.monotonic() - pressed < 120:
        for w in windows() - shown:
            shown.add(w)  # each new window looked at once: the progress window is no menu
            kind = subprocess.run(["xprop", "-id", w, "_NET_WM_WINDOW_TYPE"], capture_output=True, text=True).stdout
            if "MENU" in kind:
                opened = time.monotonic() - pressed
                c1 = cpu()
                time.sleep(0.5)  # F10 still at work: its CPU time grows
                print(f"{opened:.2f}\t{'busy' if cpu() > c1 else 'done'}")
                sys.exit(0)
        time.sleep(0.01)
    print("nan")
    sys.exit(0)
t = idle(float(os.environ.get("MINIPAS_IDLE_LIMIT", "900")), start)
if t is None:
    sys.exit(f"window_x11.sh: not idle within {os.environ.get('MINIPAS_IDLE_LIMIT', '900')} s after F10; peak {open(f'/proc/{app}/status').read().split('VmHWM:')[1].split()[0]} KiB")
c0 = cpu()
time.sleep(after)
c1 = cpu()
with open(f"/proc/{app}/status") as f:
    peak = next(int(line.split()[1]) for line in f if line.startswith("VmHWM"))
print(f"{t:.2f}\t{c1 - c0:.2f}\t{peak}")
PY
