#!/usr/bin/env bash
# Installs the build into a throw-away prefix, checks what lands where, then
# starts the program the way the desktop's menu does, from the Exec line of
# its .desktop entry: its window titled "Korvani" appears; a second start
# from the same entry shows that window and ends at once.
set -u
build=$1
if [ -z "${DISPLAY:-}" ]; then echo "skipped: no DISPLAY"; exit 0; fi
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "install test: $*"; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }

for f in bin/korvani share/korvani/engine.js share/applications/korvani.desktop \
         share/icons/hicolor/48x48/apps/korvani.png share/icons/hicolor/512x512/apps/korvani.png; do
  [ -s "$prefix/$f" ] || fail "$f was not installed"
done
ls "$prefix"/share/korvani/Fonts/*.ttf >/dev/null 2>&1 || fail "no fonts installed"
ls "$prefix"/share/korvani/models/*.tflite >/dev/null 2>&1 || fail "no hand models installed"

entry="$prefix/share/applications/korvani.desktop"
grep -qx 'Icon=korvani' "$entry" || fail "the entry names no korvani icon"
grep -qx 'Type=Application' "$entry" || fail "the entry is no application"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
# The entry quotes the program's absolute path; a launcher unquotes it.
program=$(printf '%s' "$exec_line" | sed 's/^"\(.*\)"$/\1/')
[ "$program" = "$prefix/bin/korvani" ] || fail "Exec names $exec_line, not the installed program"

# A user of its own: settings, autostart and the instance socket stay here.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME/Korvani" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf '[General]\nKorvaniDemoConsent=true\n' >"$XDG_CONFIG_HOME/Korvani/Korvani.conf"
export TMPDIR="$work"

windows() { xdotool search --onlyvisible --name '^Korvani$' 2>/dev/null | wc -l; }

"$program" >"$work/first.log" 2>&1 &
pids+=($!)
first=$!
for _ in $(seq 150); do
  [ "$(windows)" -ge 1 ] && break
  kill -0 "$first" 2>/dev/null || { cat "$work/first.log"; fail "the installed program exited before showing its window"; }
  sleep 0.1
done
[ "$(windows)" -eq 1 ] || { cat "$work/first.log"; fail "no window titled Korvani from the installed program"; }

"$program" >"$work/second.log" 2>&1 &
second=$!
for _ in $(seq 100); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$second" 2>/dev/null; then kill "$second"; fail "a second start kept running"; fi
wait "$second" || fail "a second start ended with an error"
kill -0 "$first" 2>/dev/null || fail "the first copy ended when the second started"
[ "$(windows)" -eq 1 ] || fail "a second start made another window"
echo "installed program starts from its entry; a second start shows the first"
