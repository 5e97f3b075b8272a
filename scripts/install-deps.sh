#!/usr/bin/env bash
# Installs the Debian packages the build, the data generator and the tests need.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libstb-dev libx11-dev
    libgtest-dev libbenchmark-dev
    libcairo2-dev libvorbis-dev libogg-dev fonts-dejavu-core
    # Under native Wayland SDL draws the window's title bar and buttons through libdecor,
    # whose drawing plugin is only a recommendation and so left out below.
    libdecor-0-0 libdecor-0-plugin-1-cairo
    # The fuzz targets: clang and its libFuzzer.
    clang libclang-rt-14-dev
    # The tests that show the game on an X display of their own, under a window manager.
    xvfb openbox
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
