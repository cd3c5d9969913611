#!/usr/bin/env bash
# Installs whatever of the build and test stack is missing (Debian 12, as root
# or through sudo). Quick when everything is already there.
#   scripts/setup.sh          the packages of ./run.sh and ./test.sh
#   scripts/setup.sh --fuzz   also those of scripts/fuzz.sh
set -euo pipefail

PACKAGES=(
  cmake ninja-build ccache pkg-config g++
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  zlib1g-dev
  libgif-dev qt6-image-formats-plugins poppler-utils
  libfluidsynth-dev fluidsynth timgm6mb-soundfont
  librtmidi-dev libasound2-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-wqy-microhei fonts-dejavu-core fonts-liberation2
  xvfb xauth
  planetblupi-music-midi openttd-openmsx
)

# The fuzz build (scripts/fuzz.sh, not the default build) needs clang and
# its libFuzzer runtime: installed only when asked for with --fuzz.
FUZZ_PACKAGES=(clang libclang-rt-dev)
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=("${FUZZ_PACKAGES[@]}")
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
