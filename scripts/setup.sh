#!/usr/bin/env bash
# Installs every Debian package the project needs, and only what is missing.
# Called by both README commands and by .ci/run, so a fresh Debian 12 machine needs nothing else.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config git clang libclang-rt-14-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # window, events, text input, audio device; an X server for the tests on a real X display
  libsdl2-dev libx11-dev xvfb xauth
  # a window manager, for the full-screen tests on a real X display with one
  openbox
  # drawing
  libepoxy-dev libglm-dev libgl1-mesa-dri libegl-mesa0 libgl-dev
  # letters and font lookup
  libfreetype-dev libfontconfig-dev fonts-ipafont-gothic
  # sounds
  libvorbis-dev libogg-dev
  # images
  libpng-dev libjpeg62-turbo-dev zlib1g-dev
  # script tokenizer
  libboost-regex-dev
  # movies
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  # the desktop's opener (xdg-open) for the links of the launcher and the information page
  xdg-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq "${missing[@]}"
