#!/usr/bin/env bash
# Measures the game sitting idle on one screen under Xvfb (no graphics card):
# the share of a core it uses, its frames per second and its peak resident
# memory over a quiet stretch, once for each way of drawing, and the same for
# a peer game from Debian (hex-a-hop) on its own first screen in the same run.
#
#   scripts/measure-idle.sh [ingame|menu|tour] [seconds]
#
# "tour" first walks through the screens a player reaches by clicks (the
# records, the options and credits, the story, the game with its hint and
# menu) and then measures the in-game screen, so its peak memory counts them.
#
# "passes/s" counts turns of the frame loop (one event poll each), "shown/s"
# the frames handed to the window: a still picture is not handed over again.
# Both are counted with perf's uprobes on SDL's calls, so the script runs as
# root (or with sudo). It builds the game when needed; MEASURE_BUILD names
# another build folder to measure.
#
# MEASURE_SIZE sets the screen (default 1280x1024); MEASURE_FULLSCREEN=1 starts
# the game in full screen (its settings' option, under openbox, which lets the
# window take the screen); MEASURE_RENDERERS picks the ways of drawing
# (default "auto software opengl").
set -euo pipefail
cd "$(dirname "$0")/.."

SCREEN=${1:-ingame}
SECONDS_IDLE=${2:-20}
SETTLE=12      # seconds for the logo, the loading and the menu's fade
SETTLE_PLAY=8  # seconds for the level's opening banners
read -r -a RENDERERS <<<"${MEASURE_RENDERERS:-auto software opengl}"
SCREEN_SIZE=${MEASURE_SIZE:-1280x1024}
FULLSCREEN=${MEASURE_FULLSCREEN:-0}
DISPLAY_NUMBER=${MEASURE_DISPLAY:-77}
BUILD=${MEASURE_BUILD:-build}
SDL_LIB=$(ldconfig -p | awk '/libSDL2-2\.0\.so\.0 /{print $NF; exit}')
SUDO=$([ "$(id -u)" -eq 0 ] && echo "" || echo sudo)

need() { command -v "$1" >/dev/null || $SUDO apt-get install -y "$2" >/dev/null; }
need Xvfb xvfb
need xdotool xdotool
need perf linux-perf
if [ "$FULLSCREEN" = 1 ]; then need openbox openbox; fi
[ -x /usr/games/hex-a-hop ] || $SUDO apt-get install -y hex-a-hop >/dev/null
[ -x "$BUILD/deredizidivo" ] || { cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build "$BUILD"; }

WORK=$(mktemp -d)
PASS_PROBE=probe_libSDL2:SDL_PollEvent
SHOW_PROBES=(probe_libSDL2:SDL_RenderPresent probe_libSDL2:SDL_UpdateWindowSurface
    probe_libSDL2:SDL_UpdateWindowSurfaceRects probe_libSDL2:SDL_GL_SwapWindow)
PROBES=("$PASS_PROBE" "${SHOW_PROBES[@]}")
cleanup()
{
    [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
    for probe in "${PROBES[@]}"; do $SUDO perf probe -q -d "$probe" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT

for probe in "${PROBES[@]}"; do $SUDO perf probe -q -x "$SDL_LIB" -a "${probe#*:}" 2>/dev/null || true; done
Xvfb ":$DISPLAY_NUMBER" -screen 0 "${SCREEN_SIZE}x24" -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
export DISPLAY=":$DISPLAY_NUMBER"
sleep 1
if [ "$FULLSCREEN" = 1 ]; then
    openbox >/dev/null 2>&1 &
    WM_PID=$!
    sleep 1
fi

# The design screen's 1024x768 as the window shows it: scaled and centred in full screen.
read -r SCREEN_W SCREEN_H <<<"${SCREEN_SIZE/x/ }"
if [ "$FULLSCREEN" = 1 ]; then
    VIEW=$(awk -v w="$SCREEN_W" -v h="$SCREEN_H" \
        'BEGIN {s = w / 1024 < h / 768 ? w / 1024 : h / 768; printf "%f %f %f", s, (w - 1024 * s) / 2, (h - 768 * s) / 2}')
else
    VIEW="1 0 0"
fi

# A left click at a point of the design screen.
click()
{
    local x y
    read -r x y <<<"$(awk -v x="$2" -v y="$3" -v view="$VIEW" \
        'BEGIN {split(view, v, " "); printf "%d %d", v[2] + x * v[1], v[3] + y * v[1]}')"
    xdotool mousemove --window "$1" "$x" "$y" click 1
}

# Clicks each "x y" in turn, two seconds apart.
clicks()
{
    local window=$1 point
    shift
    for point in "$@"; do
        # shellcheck disable=SC2086 # the point is two numbers
        click "$window" $point
        sleep 2
    done
}

# From the main menu: Play on a fresh profile opens the story; skipping it starts the level.
start_level()
{
    clicks "$1" "100 192" "236 652"
    sleep "$SETTLE_PLAY"
}

# From the main menu: ideas, trophies, high scores, options with the credits, then the
# story page by page, the level, its hint, and the game menu with its options.
tour()
{
    local window=$1
    clicks "$window" "100 290" "512 632" "100 390" "512 632" "100 490" "512 632" \
        "100 590" "392 538" "512 540" "632 538" "100 192" "780 652" "780 652" "236 652"
    sleep "$SETTLE_PLAY"
    clicks "$window" "72 610" "72 700" "512 420" "632 538" "632 420"
}

# Brings the game to the screen to measure, with the pointer resting inside its window.
enter_screen()
{
    local pid=$1 window
    window=$(xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -1)
    case "$SCREEN" in
    menu) ;; # the game opens on the main menu after the logo and the loading
    ingame) start_level "$window" ;;
    tour) tour "$window" ;;
    *)
        echo "measure-idle: unknown screen '$SCREEN' (ingame, menu or tour)" >&2
        return 1
        ;;
    esac
    xdotool mousemove --window "$window" 24 24
}

# Prints "cpu% passes/s shown/s peak-MB" for a running process over the quiet stretch.
measure()
{
    local pid=$1 before after hz events counts
    hz=$(getconf CLK_TCK)
    before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    events=$(IFS=,; echo "${PROBES[*]}")
    counts=$($SUDO perf stat -x, -e "$events" -p "$pid" -- sleep "$SECONDS_IDLE" 2>&1 |
        awk -F, -v pass="$PASS_PROBE" '$1 ~ /^[0-9]+$/ {if ($3 == pass) p += $1; else f += $1}
            END {print p + 0, f + 0}')
    after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    read -r passes shown <<<"$counts"
    awk -v t=$((after - before)) -v hz="$hz" -v s="$SECONDS_IDLE" -v p="$passes" -v f="$shown" \
        -v kb="$(awk '/VmHWM/{print $2}' "/proc/$pid/status")" \
        'BEGIN {printf "%.1f %.1f %.1f %.0f\n", 100 * t / hz / s, p / s, f / s, kb / 1024}'
}

run_game()
{
    local renderer=$1 pid result
    if [ "$FULLSCREEN" = 1 ]; then
        mkdir -p "$WORK/$renderer/DerediziDivo"
        printf 'FullScreen = 1\nMusicOn = 1\nSoundOn = 1\n' >"$WORK/$renderer/DerediziDivo/settings"
    fi
    (
        cd "$BUILD"
        export XDG_DATA_HOME="$WORK/$renderer" SDL_AUDIODRIVER=dummy
        [ "$renderer" = auto ] || export SDL_RENDER_DRIVER="$renderer"
        exec ./deredizidivo >"$WORK/$renderer.log" 2>&1
    ) &
    pid=$!
    sleep "$SETTLE"
    if enter_screen "$pid"; then result=$(measure "$pid"); else result="- - - -"; fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
    echo "$result"
}

run_peer()
{
    local pid result
    mkdir -p "$WORK/peer"
    (HOME="$WORK/peer" SDL_AUDIODRIVER=dummy exec /usr/games/hex-a-hop >/dev/null 2>&1) &
    pid=$!
    sleep "$SETTLE"
    xdotool mousemove --window "$(xdotool search --sync --onlyvisible --pid "$pid" | head -1)" 24 24
    result=$(measure "$pid")
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
    echo "$result"
}

MODE=$([ "$FULLSCREEN" = 1 ] && echo ", full screen" || true)
echo "Idle on '$SCREEN' for ${SECONDS_IDLE} s under Xvfb at $SCREEN_SIZE$MODE ($BUILD)"
peer=$(run_peer)
read -r peer_cpu peer_passes peer_shown peer_mb <<<"$peer"
row() { printf '%-18s %7s %9s %8s %8s %12s\n' "$@"; }
row what "cpu %" passes/s shown/s "peak MB" "cpu vs peer"
row "hex-a-hop" "$peer_cpu" "$peer_passes" "$peer_shown" "$peer_mb" "1.00"
for renderer in "${RENDERERS[@]}"; do
    read -r cpu passes shown mb <<<"$(run_game "$renderer")"
    ratio=$(awk -v a="$cpu" -v b="$peer_cpu" 'BEGIN {if (a == "-" || b <= 0) print "-"; else printf "%.2f", a / b}')
    row "game, $renderer" "$cpu" "$passes" "$shown" "$mb" "$ratio"
done
