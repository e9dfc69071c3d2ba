#!/usr/bin/env bash
# The test command: set-up, build, every C++ test, the editor page's tests, the
# fuzz corpora as regression cases, then the C++ tests again under the address
# and undefined-behaviour sanitizers, in the fuzz targets' build (clang, -O1).
#   SORVEL_SKIP_FUZZ=1       skip the fuzz regression run
#   SORVEL_SKIP_SANITIZE=1   skip the sanitizer pass (0 forces it)
# By default the sanitizer pass runs on machines with at least four cores: on
# two it doubles a build that already takes most of CI's time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
jobs=$(nproc)

BUILD_DIR=build scripts/build.sh
ctest --test-dir build --output-on-failure --parallel "$jobs"

scripts/ui.sh test

# One clang build (build-fuzz/) serves the fuzz targets and the sanitizer pass.
skip_sanitize=${SORVEL_SKIP_SANITIZE:-$([ "$jobs" -ge 4 ] && echo 0 || echo 1)}
if [ "$skip_sanitize" != 1 ]; then
  scripts/fuzz.sh build all
fi

if [ "${SORVEL_SKIP_FUZZ:-0}" != 1 ]; then
  scripts/fuzz.sh regress
fi

# The member-by-member checks of the templates, time visuals and backgrounds
# read the geometry of every frame of every member, many times over: no new
# paths, and hours under the sanitizers, so they run in the plain pass only.
# The engine's sweeps of every time visual over long lyrics are among them. The shared
# sweep over every registered component runs in both. So does every other
# suite but one test: a frame of 4 KB words takes minutes to lay out in the
# plain pass, and the better part of an hour under the sanitizers.
member_checks() {
  grep -rhoE '^(TEST|TEST_P|TEST_F)\( *[A-Za-z0-9_]+' --include='*_test.cpp' \
    tests/component/templates tests/component/time_visuals tests/component/backgrounds |
    sed -E 's/.*\( *//' | sort -u | sed -E 's#.*#&.*:*/&.*#' | paste -sd:
}
if [ "$skip_sanitize" != 1 ]; then
  GTEST_FILTER="-$(member_checks):TimeVisualOffLyric.*:MostRowsTheFitMakes.*:*/MostRowsOffLyric.*:EveryTemplate/TitleCard.*:OversizedInput.AWordAsLongAsALineHoldsRenders" \
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
    ctest --test-dir build-fuzz --output-on-failure --parallel "$jobs"
fi
