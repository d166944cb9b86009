#!/usr/bin/env bash
# Configures (the first time) and builds the project in ./build (after
# setup.sh). Extra arguments are passed to the build tool, e.g.
# "--target korvani".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# A build folder that is already configured is not configured again: CMake
# re-runs itself when a CMakeLists.txt changes, and every folder and source is
# listed in one, so nothing new is found only by looking.
if [ ! -f build/build.ninja ]; then
  mkdir -p build
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >build/configure.log 2>&1 \
    || { cat build/configure.log >&2; echo "build: cmake could not configure the project" >&2; exit 1; }
fi
cmake --build build "$@"
