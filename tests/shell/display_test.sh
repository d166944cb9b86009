#!/usr/bin/env bash
# Without an X11 display (none, or Wayland only) the program and scripts/run.sh
# each say in one line what Korvani needs and end with status 1; run.sh says it
# before any setup or build.
set -u
app=$1
run_sh=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# An X display number that no server holds.
free=59999
while [ -e "/tmp/.X11-unix/X$free" ]; do free=$((free - 1)); done

# case: environment | what the line must say
cases=(
  "-u DISPLAY -u WAYLAND_DISPLAY|DISPLAY is not set"
  "-u DISPLAY WAYLAND_DISPLAY=wayland-0|needs an X11 session"
  "-u WAYLAND_DISPLAY DISPLAY=:$free|cannot open the X11 display"
)
for c in "${cases[@]}"; do
  environment=${c%%|*}
  expected=${c#*|}
  # shellcheck disable=SC2086 # the environment is words
  env -u QT_QPA_PLATFORM $environment "$app" >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] || fail "korvani with ($environment) ended with $status, not 1"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "korvani with ($environment) said: $(cat "$work/err")"
  grep -q "$expected" "$work/err" || fail "korvani with ($environment) did not say \"$expected\": $(cat "$work/err")"
done

# run.sh in a copy whose setup and build leave a mark when they run.
mkdir -p "$work/copy/scripts"
cp "$run_sh" "$work/copy/scripts/run.sh"
for step in setup build; do
  printf '#!/bin/sh\ntouch "%s/ran-%s"\n' "$work" "$step" >"$work/copy/scripts/$step.sh"
  chmod +x "$work/copy/scripts/$step.sh"
done
cases=(
  "-u DISPLAY -u WAYLAND_DISPLAY|no display"
  "-u DISPLAY WAYLAND_DISPLAY=wayland-0|needs an X11 session"
)
for c in "${cases[@]}"; do
  environment=${c%%|*}
  expected=${c#*|}
  # shellcheck disable=SC2086
  env $environment bash "$work/copy/scripts/run.sh" >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] || fail "run.sh with ($environment) ended with $status, not 1"
  grep -q "$expected" "$work/err" || fail "run.sh with ($environment) did not say \"$expected\": $(cat "$work/err")"
  ls "$work"/ran-* >/dev/null 2>&1 && fail "run.sh with ($environment) ran $(ls "$work"/ran-*) first"
  rm -f "$work"/ran-*
done

[ "$failures" -eq 0 ] && echo "every case passed"
exit $((failures > 0))
