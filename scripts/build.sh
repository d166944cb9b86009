#!/usr/bin/env bash
# Configures and builds the project in ./build (after setup.sh). Extra
# arguments are passed to the build tool, e.g. "--target korvani".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# Configured every time (a second or two): folders that join the build are
# found by looking, which only a configure run does.
mkdir -p build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >build/configure.log 2>&1 \
  || { cat build/configure.log >&2; echo "build: cmake could not configure the project" >&2; exit 1; }
cmake --build build "$@"
