#!/usr/bin/env bash
# Fuzzes the hand-model reader, graph check and XNNPACK build with clang's
# libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer, in its own
# build folder (build-fuzz), starting from the seed corpus. An input that
# crashes is saved in build-fuzz/; copy it into tests/platform/handpose/fuzz/corpus
# once mended, and the suite replays it from then on.
# Usage: scripts/fuzz.sh [seconds]   (default 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
"$root/scripts/setup.sh" clang libclang-rt-14-dev

cd "$root"
mkdir -p build-fuzz
sanitizers=address,undefined
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DKORVANI_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,$sanitizers -fno-sanitize-recover=all" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$sanitizers" >build-fuzz/configure.log 2>&1 \
  || { cat build-fuzz/configure.log >&2; echo "fuzz: cmake could not configure the fuzz build" >&2; exit 1; }
cmake --build build-fuzz --target handpose_model_fuzzer -j "${JOBS:-3}"

# New inputs go to a working corpus; the seeds stay as they are.
mkdir -p build-fuzz/corpus
cd build-fuzz
UBSAN_OPTIONS=print_stacktrace=1 ./bin/handpose_model_fuzzer -max_total_time="$seconds" -rss_limit_mb=4096 \
  corpus "$root/tests/platform/handpose/fuzz/corpus"
