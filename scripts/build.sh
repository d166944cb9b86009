#!/usr/bin/env bash
# Configures (the first time) and builds the project in ./build (after
# setup.sh). Extra arguments are passed to the build tool, e.g.
# "--target korvani". KORVANI_BUILD_DIR names another build folder and
# KORVANI_CMAKE_ARGS adds options to its first configure (the sanitizer run of
# scripts/test.sh uses both).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${KORVANI_BUILD_DIR:-build}
# A build folder that is already configured is not configured again: CMake
# re-runs itself when a CMakeLists.txt changes, and every folder and source is
# listed in one, so nothing new is found only by looking.
if [ ! -f "$build/build.ninja" ]; then
  mkdir -p "$build"
  # shellcheck disable=SC2086 # the extra options are words
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON ${KORVANI_CMAKE_ARGS:-} \
    >"$build/configure.log" 2>&1 \
    || { cat "$build/configure.log" >&2; echo "build: cmake could not configure the project" >&2; exit 1; }
fi
cmake --build "$build" "$@"
