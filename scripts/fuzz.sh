#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang's libFuzzer (assertions,
# AddressSanitizer and UndefinedBehaviorSanitizer on) and runs every target
# for the given time, all at once, then reports each one's executions and
# findings.
#   scripts/fuzz.sh [SECONDS] [TARGET...]   default 600 seconds, every target
#
# Each target starts from its seed corpus (tests/fuzz/corpus/<target>) and
# grows a working corpus in build-fuzz/corpus/<target>. An input that fails
# is written to build-fuzz/findings/<target>/; reproduce it with
#   build-fuzz/tests/fuzz/<target> build-fuzz/findings/<target>/<file>
# and, once the fault is mended, copy it to tests/fuzz/regressions/<target>/
# so that every ./test.sh replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh --fuzz
RUN_SECONDS="${1:-600}"
shift || true
BUILD_DIR="${BUILD_DIR:-build-fuzz}"
JOBS="${JOBS:-4}"
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tonlet-ccache}"
# Paths below the clone are hashed relative to it, and the working folder is
# left out of the hash, so a clone at another path (as CI makes) hits the
# entries of this one.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in tests/fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$src" .cpp)")
  done
fi

CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DTONLET_SANITIZE=ON -DTONLET_FUZZ=ON -DTONLET_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
pids=()
for t in "${targets[@]}"; do
  corpus="$BUILD_DIR/corpus/$t"
  findings="$BUILD_DIR/findings/$t"
  mkdir -p "$corpus" "$findings" "$BUILD_DIR/logs"
  "$BUILD_DIR/tests/fuzz/$t" "$corpus" "tests/fuzz/corpus/$t" -max_total_time="$RUN_SECONDS" \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$BUILD_DIR/logs/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || status=1
done

for t in "${targets[@]}"; do
  runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$BUILD_DIR/logs/$t.log" | grep -oE '[0-9]+$' || echo "?")
  found=$(find "$BUILD_DIR/findings/$t" -type f | wc -l)
  echo "$t: $runs executions in ${RUN_SECONDS} s, $found findings (log: $BUILD_DIR/logs/$t.log)"
done
exit $status
