#!/usr/bin/env bash
# Installs what is missing, builds the game, its data and packed data (no test, no
# benchmark), and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target game
cd build
exec ./deredizidivo
