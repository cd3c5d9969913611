#!/usr/bin/env bash
# Installs what is missing, builds the editor (and only what it links) and
# starts it. This optimised build has its own folder, where the benchmarks
# are built on request (cmake --build build-release --target model_layout);
# ./test.sh builds and runs the tests in the checked build "build".
#   ./run.sh [FILE.nvxabc]
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
BUILD_DIR="${BUILD_DIR:-build-release}"
# The compiler cache lives outside the clone, so a fresh clone (as CI makes)
# reuses it.
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tonlet-ccache}"
# Paths below the clone are hashed relative to it, and the working folder is
# left out of the hash, so a clone at another path (as CI makes) hits the
# entries of this one.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target Tonlet
exec "$BUILD_DIR/Source/app/Tonlet" "$@"
