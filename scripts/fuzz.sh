#!/usr/bin/env bash
# Fuzz targets of the readers that take outside input (libFuzzer, clang).
#
#   scripts/fuzz.sh build [all]           build every target into build-fuzz/ (with `all`, the rest
#                                         of the project as well: scripts/test.sh runs the tests
#                                         there under the sanitizers)
#   scripts/fuzz.sh regress               each target over its corpus, then briefly beyond it
#                                         (FUZZ_REGRESS_SECONDS each, default 10, the targets side
#                                         by side); fails on any finding
#   scripts/fuzz.sh run SECONDS [TARGET...]
#                                         fuzz each target (all by default) for SECONDS with
#                                         FUZZ_JOBS parallel jobs (default 4); new inputs go to
#                                         build-fuzz/work/TARGET, crashes to build-fuzz/findings/
#   scripts/fuzz.sh merge [TARGET...]     fold the new coverage of build-fuzz/work into fuzz/corpus
#
# Targets: project_fuzz config_fuzz legacy_import_fuzz base64_fuzz lyrics_fuzz cli_fuzz.
# Corpora: fuzz/corpus/TARGET (seeds, found inputs and regression cases);
# dictionaries: fuzz/dict/NAME.dict.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
TARGETS=(project_fuzz config_fuzz legacy_import_fuzz base64_fuzz lyrics_fuzz cli_fuzz)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# The project built with clang, every object instrumented for coverage and
# checked by the sanitizers (SORVEL_FUZZ); `all` builds everything there.
build() {
  local targets="${TARGETS[*]}"
  [ "${1:-}" = all ] && targets=""
  # A build folder made by an older layout (the fuzz folder as its own project) is made afresh.
  if [ -f "$BUILD/CMakeCache.txt" ] && ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$ROOT" "$BUILD/CMakeCache.txt"; then
    rm -rf "$BUILD/CMakeCache.txt" "$BUILD/CMakeFiles"
  fi
  BUILD_DIR=$BUILD SORVEL_TARGETS=$targets scripts/build.sh -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DSORVEL_FUZZ=ON -DSORVEL_BENCH=OFF
}

dict_of() {
  local d="fuzz/dict/${1%_fuzz}.dict"
  [ -f "$d" ] && echo "-dict=$ROOT/$d"
  return 0
}

# Common limits: a slow input counts as a hang (the timeout is wall-clock
# time, so it leaves room for a busy machine), memory is bounded.
flags() { echo "-timeout=${FUZZ_TIMEOUT:-20} -rss_limit_mb=2048 -max_len=${FUZZ_MAX_LEN:-16384} $(dict_of "$1")"; }

# One target's regression run; its exit code lands in $scratch/$t.rc.
regress_one() {
  local t=$1 seconds=$2 scratch=$3 rc=0
  mkdir -p "$scratch/$t"
  # New inputs land in the scratch folder: the committed corpus stays as it is.
  # shellcheck disable=SC2046
  "$BUILD/$t" $(flags "$t") -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$scratch/$t-" "$scratch/$t" "fuzz/corpus/$t" >"$scratch/$t.log" 2>&1 || rc=$?
  echo "$rc" >"$scratch/$t.rc"
}

# The targets run side by side, at most one per core; the reports follow in order.
regress() {
  local seconds=${FUZZ_REGRESS_SECONDS:-10} failed=0 t scratch running=0 cores
  scratch=$(mktemp -d)
  cores=$(nproc)
  trap 'rm -rf "$scratch"' RETURN
  for t in "${TARGETS[@]}"; do
    if ((running >= cores)); then wait -n || true; running=$((running - 1)); fi
    regress_one "$t" "$seconds" "$scratch" &
    running=$((running + 1))
  done
  wait
  for t in "${TARGETS[@]}"; do
    if [ "$(cat "$scratch/$t.rc" 2>/dev/null)" = 0 ]; then
      echo "fuzz $t: ok ($(grep -o 'stat::number_of_executed_units: [0-9]*' "$scratch/$t.log" | awk '{print $2}') runs)"
    else
      echo "fuzz $t: FAILED"
      tail -n 60 "$scratch/$t.log"
      failed=1
    fi
  done
  return $failed
}

run() {
  local seconds=$1 t jobs=${FUZZ_JOBS:-4}
  shift
  local targets=("$@")
  ((${#targets[@]})) || targets=("${TARGETS[@]}")
  for t in "${targets[@]}"; do
    local work="$BUILD/work/$t" logs="$BUILD/logs/$t" findings="$BUILD/findings/$t"
    mkdir -p "$work" "$logs" "$findings"
    echo "fuzz $t: $seconds s with $jobs jobs (logs in $logs)"
    # shellcheck disable=SC2046
    (cd "$logs" && "$ROOT/$BUILD/$t" $(flags "$t") -max_total_time="$seconds" -print_final_stats=1 \
        -jobs="$jobs" -workers="$jobs" -artifact_prefix="$ROOT/$findings/" \
        "$ROOT/$work" "$ROOT/fuzz/corpus/$t" >/dev/null 2>&1) || true
    local runs
    runs=$(cat "$logs"/fuzz-*.log 2>/dev/null | grep -o 'stat::number_of_executed_units: [0-9]*' | awk '{s+=$2} END {print s+0}')
    echo "fuzz $t: $runs runs in total; findings: $(find "$findings" -type f | wc -l)"
  done
}

merge() {
  local t targets=("$@")
  ((${#targets[@]})) || targets=("${TARGETS[@]}")
  for t in "${targets[@]}"; do
    [ -d "$BUILD/work/$t" ] || continue
    "$BUILD/$t" -merge=1 $(flags "$t") "fuzz/corpus/$t" "$BUILD/work/$t" 2>&1 | grep -E 'MERGE-OUTER: [0-9]+ new files' || true
  done
}

case "${1:-}" in
  build) build "${2:-}" ;;
  regress) build && regress ;;
  run) [ $# -ge 2 ] || { echo "usage: $0 run SECONDS [TARGET...]" >&2; exit 2; }; build && run "${@:2}" ;;
  merge) build && merge "${@:2}" ;;
  *) sed -n '2,18p' "$0" >&2; exit 2 ;;
esac
