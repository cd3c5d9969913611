#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
#   ./test.sh            configure, build, run the tests
#   BUILD_DIR=dir ./test.sh   use another build folder
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
BUILD_DIR="${BUILD_DIR:-build}"
JOBS="${JOBS:-$(nproc)}"
# The compiler cache lives outside the clone, so a fresh clone (as CI makes)
# reuses it.
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tonlet-ccache}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300
