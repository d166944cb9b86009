#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Before the long setup and build: Korvani runs only in an X11 session.
if [ -z "${DISPLAY:-}" ]; then
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: Korvani needs an X11 session: under Wayland (XWayland included) it cannot press keys in other apps. Log in to an X11 session and run it again." >&2
  else
    echo "run: no display: start Korvani from an X11 desktop session (or set DISPLAY)" >&2
  fi
  exit 1
fi
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --target korvani
exec "$root/build/bin/korvani"
