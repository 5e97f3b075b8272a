#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: once plain, each test in a
# process of its own; once as packagers build it (Release), each test program run whole;
# once with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer. A warning fails
# every build. Last, every fuzz target runs a short while on the game's own data.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# Runs every test program of the build folder whole (all its tests in one process, as
# GoogleTest programs are run), the programs at the same time. A test that leans on what
# another left behind in the process fails here, where CTest's one process a test hides it.
run_whole() {
    local build=$1 failed=0 names=() pids=()
    for program in "$build"/tests/*_tests; do
        local name
        name=$(basename "$program")
        (cd "$build" && "./tests/$name" > "whole-$name.log" 2>&1) &
        names+=("$name")
        pids+=($!)
    done
    for i in "${!names[@]}"; do
        local log=$build/whole-${names[$i]}.log
        if wait "${pids[$i]}"; then
            echo "${names[$i]} whole: $(grep -E '^\[  PASSED  \]' "$log")"
        else
            failed=1
            echo "${names[$i]} whole: FAILED"
            grep -E '^\[  FAILED  \]|Failure|Segmentation|Abort' "$log" | head -n 40 || tail -n 40 "$log"
        fi
    done
    return $failed
}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEREDIZIDIVO_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDEREDIZIDIVO_WERROR=ON
cmake --build build-release -j "$jobs"
run_whole build-release

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDEREDIZIDIVO_SANITIZE=ON -DDEREDIZIDIVO_BENCHMARKS=OFF \
    -DDEREDIZIDIVO_WERROR=ON
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
