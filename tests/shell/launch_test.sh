#!/usr/bin/env bash
# Starts the application on the test display and waits for its main window,
# titled "Korvani", to be mapped; then quits it. It runs with runtime and
# temporary folders of its own, so a copy left running elsewhere on the
# machine cannot answer in its place; a stray file where its instance socket
# goes does not keep it from starting.
set -u
app=$1
if [ -z "${DISPLAY:-}" ]; then echo "skipped: no DISPLAY"; exit 0; fi
work=$(mktemp -d)
export XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp"
mkdir -p "$XDG_RUNTIME_DIR" "$TMPDIR" && chmod 700 "$XDG_RUNTIME_DIR"
echo stale >"$XDG_RUNTIME_DIR/korvani.socket"
"$app" >"$work/log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  if xdotool search --onlyvisible --name '^Korvani$' >/dev/null 2>&1; then
    echo "main window shown"
    exit 0
  fi
  kill -0 "$pid" 2>/dev/null || { cat "$work/log"; echo "the application exited before showing its window"; exit 1; }
  sleep 0.1
done
echo "no window titled Korvani appeared"
exit 1
