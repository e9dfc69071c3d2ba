#!/usr/bin/env bash
# The cost table's work for chosen members counted in instructions, which a
# busy machine does not blur as it does CPU time: bench_cost_table runs one
# repetition under callgrind, a profile is cut after each single-threaded
# replay, and for each member and setting this prints, per frame, the draw
# and the replay (means over the four timed frames), and the draw of the
# line's first frame (where the kit finds the line's room, once per line;
# the default setting's also loads the member's font).
# Usage: bench/cost_counts.sh [--bench PATH (default build/bench_cost_table)] ID...
set -euo pipefail
cd "$(dirname "$0")/.."

bench=build/bench_cost_table
if [[ ${1:-} == --bench ]]; then
  bench=$2
  shift 2
fi
if [[ $# -eq 0 ]]; then
  echo "usage: $0 [--bench PATH] ID..." >&2
  exit 2
fi
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The inclusive count of the function matching `pattern` in one profile.
inclusive() {
  callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null |
    grep -E "^ *[0-9,]+ .*$2" | grep -v '=>' | head -1 | awk '{gsub(",", "", $1); print $1}' || true
}

printf "%-24s %-8s %12s %12s %12s\n" member setting draw replay first-draw
for id in "$@"; do
  valgrind --tool=callgrind --dump-after='scene::render_cairo(scene*' \
    --callgrind-out-file="$work/$id.out" "$bench" --filter "$id" --reps 1 >/dev/null 2>&1
  # Per setting (default, then heavy): four warming frames, then four timed.
  frame=0
  draw=(0 0) replay=(0 0) first=(0 0)
  for profile in $(ls "$work/$id.out".* | sort -V); do
    r=$(inclusive "$profile" 'scene::render_cairo\(scene::Scene')
    [[ -z $r ]] && continue
    d=$(inclusive "$profile" 'members\(int\)::\{lambda.*_M_invoke')
    s=$((frame / 8)) k=$((frame % 8))
    frame=$((frame + 1))
    ((s < 2)) || break
    ((k == 0)) && first[s]=${d:-0}
    if ((k >= 4)); then
      draw[s]=$((draw[s] + ${d:-0}))
      replay[s]=$((replay[s] + r))
    fi
  done
  for s in 0 1; do
    printf "%-24s %-8s %12d %12d %12d\n" "$id" "$([[ $s == 0 ]] && echo default || echo heavy)" \
      $((draw[s] / 4)) $((replay[s] / 4)) "${first[s]}"
  done
done
