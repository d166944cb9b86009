#!/usr/bin/env bash
# Starts the application on the test display and waits for its main window,
# titled "Korvani", to be mapped; then quits it.
set -u
app=$1
if [ -z "${DISPLAY:-}" ]; then echo "skipped: no DISPLAY"; exit 0; fi
"$app" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null' EXIT
for _ in $(seq 100); do
  if xdotool search --onlyvisible --name '^Korvani$' >/dev/null 2>&1; then
    echo "main window shown"
    exit 0
  fi
  kill -0 "$pid" 2>/dev/null || { echo "the application exited before showing its window"; exit 1; }
  sleep 0.1
done
echo "no window titled Korvani appeared"
exit 1
