#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
# The test build checks what it runs: assertions on, AddressSanitizer and
# UndefinedBehaviorSanitizer on every target (a report fails the test). The
# editor and the benchmarks keep their optimised build of ./run.sh.
#   ./test.sh                 configure, build, run the tests
#   BUILD_DIR=dir ./test.sh   use another build folder
#   JOBS=n ./test.sh          build and test with n jobs (default: all cores)
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
BUILD_DIR="${BUILD_DIR:-build}"
JOBS="${JOBS:-$(nproc)}"
# The compiler cache lives outside the clone, so a fresh clone (as CI makes)
# reuses it.
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tonlet-ccache}"
# Paths below the clone are hashed relative to it, and the working folder is
# left out of the hash, so a clone at another path (as CI makes) hits the
# entries of this one.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DTONLET_SANITIZE=ON -DTONLET_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
export QT_QPA_PLATFORM=offscreen
# Leaks are reported too; the suppressions name what Qt's own libraries keep
# until the process ends.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 600
