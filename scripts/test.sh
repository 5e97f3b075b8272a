#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: once plain and
# once with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer; a warning fails
# either build. Last, every fuzz target runs a short while on the game's own data.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEREDIZIDIVO_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDEREDIZIDIVO_SANITIZE=ON -DDEREDIZIDIVO_BENCHMARKS=OFF \
    -DDEREDIZIDIVO_WERROR=ON
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
