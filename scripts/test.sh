#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# Desktop tests get their own X server (Xvfb) with a window manager (openbox),
# started here and stopped on exit.
#
# With --sanitize the suite runs instead from its own build folder
# (build-sanitize), built with AddressSanitizer and UndefinedBehaviorSanitizer:
# any finding, leaks included, fails its test. Leaks inside other libraries
# are suppressed by tests/sanitizers/leaks.supp, one commented entry each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
if [ "${1:-}" = --sanitize ]; then
  build="$root/build-sanitize"
  export KORVANI_BUILD_DIR="$build" KORVANI_CMAKE_ARGS="-DKORVANI_SANITIZE=ON"
  export ASAN_OPTIONS="detect_leaks=1:strict_init_order=1"
  # Qt Quick draws without GL here: Mesa unloads its LLVM-based driver before
  # the leak check, which then cannot name the library its leaks come from.
  export QT_QUICK_BACKEND=software
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/leaks.supp:print_suppressions=0"
fi
"$root/scripts/setup.sh" --test
"$root/scripts/build.sh"

pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

display=90
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display}" ] && break; sleep 0.1; done
[ -e "/tmp/.X11-unix/X${display}" ] || { echo "test: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"
# Openbox claims the display before it listens for windows, and runs its start
# command once it manages them. The desktop tests also wait until the window
# manager manages windows; this only spares them its start.
wm_started=$(mktemp -d)
openbox --sm-disable --startup "touch '$wm_started/started'" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 300); do [ -e "$wm_started/started" ] && break; sleep 0.1; done
rm -rf "$wm_started"
# A private session bus, as a desktop has one. Without it Qt's accessibility
# bridge has libdbus start a bus of its own by forking the multi-threaded test,
# and under the sanitizers a child forked while their allocator is locked
# never returns: the test then waits for it for ever.
if command -v dbus-daemon >/dev/null; then
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || { echo "test: dbus-daemon did not start" >&2; exit 1; }
  export DBUS_SESSION_BUS_ADDRESS="${bus%%$'\n'*}"
  pids+=("${bus##*$'\n'}")
fi
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"

cd "$build"
ctest --output-on-failure --timeout 600 -j "$(nproc)"
