#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang and runs each, all at once, for the given
# seconds on a seed corpus made of the game's built data and of the inputs that once failed a
# target (fuzz/regressions/<target>/), which every run tries first. A crash, a leak, an input
# that takes over 10 s or 2 GiB fails the run; the input that did it is kept in build-fuzz/runs.
# The mutations start from a fixed seed (FUZZ_SEED, default 1), so every run makes the same ones
# in the same order, as far as it gets; FUZZ_SEED=0 takes a new seed each run.
#   scripts/fuzz.sh [seconds, default 60] [target ...]   (targets by name: config, sound, ...)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
fuzz_seed=${FUZZ_SEED:-1}
shift || true
data=${FUZZ_DATA_DIR:-$PWD/build/data}
if [ ! -f "$data/config.cfg" ]; then
    echo "fuzz.sh: no built data in $data: build the game first" >&2
    exit 1
fi

# Warnings of the other compiler are shown but fail nothing: the two builds of test.sh judge those.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEREDIZIDIVO_FUZZ=ON \
    -DDEREDIZIDIVO_BENCHMARKS=OFF -DDEREDIZIDIVO_WERROR=OFF > /dev/null
cmake --build build-fuzz -j "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for bin in build-fuzz/fuzz/*_fuzz; do
        name=$(basename "$bin")
        targets+=("${name%_fuzz}")
    done
fi
runs=$PWD/build-fuzz/runs
rm -rf "$runs"
mkdir -p "$runs"

# The seeds of a target: the game's own files of that kind.
seed() {
    local target=$1 corpus=$2
    case $target in
    config) cp "$data"/*.cfg "$corpus" ;;
    system) cp "$data/sysconfig.cfg" "$corpus" ;;
    tuning) cp "$data/config.cfg" "$corpus" ;;
    levels) cp "$data/levels.cfg" "$corpus" ;;
    field) cp "$data/field.cfg" "$corpus" ;;
    animations) cp "$data/animations.cfg" "$corpus" ;;
    font) cp "$data"/fonts/*.fnt "$corpus" ;;
    picture) find "$data" -name '*.png' -size -6k | head -n 24 | xargs cp -t "$corpus" ;;
    sound) find "$data/sound" -name '*.ogg' -size -6k | head -n 12 | xargs cp -t "$corpus" ;;
    package)
        local folder=$runs/package-source
        mkdir -p "$folder/fonts" "$folder/gfx" "$folder/sound"
        cp "$data"/sysconfig.cfg "$data"/config.cfg "$data"/gui.cfg "$data"/levels.cfg "$folder"
        cp "$data/fonts/font.fnt" "$folder/fonts"
        cp "$data/gfx/cursor.png" "$folder/gfx"
        cp "$data/sound/check.ogg" "$folder/sound"
        build-fuzz/packer "$folder" "$corpus/game.pak" > /dev/null
        ;;
    profile)
        printf '%s\n' "GlobalIdeaRatingsForLevels = 2 1" "GlobalNumLevel = 3" "GlobalScore = 41250" \
            "LevelComboScoresForSublevels = 4 7" "LevelMustPlayMinigame = 0" "LevelNumSublevel = 3" \
            "MaxCombo = 9" "MaxGlobalScore = 41250" "MaxIdeaQuality = 3" "MaxStoryShownLevel = 3" \
            "MaxSublevelScore = 8800" "MinSublevelTime = 61" "TrophyGained = 1 0 1 0 0 0 1" \
            "TutorialShown = 1 1 1 0 1 1 0 0 1" "" > "$corpus/profile"
        ;;
    settings) printf 'FullScreen = 0\nMusicOn = 1\nSoundOn = 0\n\n' > "$corpus/settings" ;;
    *) echo "fuzz.sh: no seeds for $target" >&2 ;;
    esac
    if [ -d "fuzz/regressions/$target" ]; then
        cp fuzz/regressions/"$target"/* "$corpus"
    fi
}

pids=()
for target in "${targets[@]}"; do
    corpus=$runs/$target-corpus
    mkdir -p "$corpus" "$runs/$target-tmp"
    seed "$target" "$corpus"
    (
        cd "$runs"
        TMPDIR=$runs/$target-tmp FUZZ_DATA_DIR=$data SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
            ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            "../fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -seed="$fuzz_seed" -artifact_prefix="$runs/$target-" "$corpus" > "$runs/$target.log" 2>&1
    ) &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    if wait "${pids[$i]}"; then
        echo "fuzz $target: $(grep -Eo '#[0-9]+' "$runs/$target.log" | tail -n 1 | tr -d '#') runs, no fault"
    else
        failed=1
        echo "fuzz $target: FAILED; the input is $(ls "$runs/$target-"* 2>/dev/null | grep -v -e corpus -e tmp | head -n 1)"
        tail -n 40 "$runs/$target.log"
    fi
done
exit $failed
