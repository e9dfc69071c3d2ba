#!/usr/bin/env bash
# The export encoders' memory against their thread count and canvas: one
# bench_encoder_memory run per codec, quality, canvas and thread count, each
# printing how far the encoder took the resident set past what the process
# held before it was opened. Then util::memory_budget's encoder costs: for
# each codec and thread count, the line bytes = base + pixels x per pixel
# through its smallest and largest canvas (the most any quality took), its
# base raised until no run lies above it.
# Usage: bench/encoder_memory.sh [build folder (default build)] [frames (default 48)]
#   or:  bench/encoder_memory.sh --fit < rows   (fits rows printed before)
set -euo pipefail
cd "$(dirname "$0")/.."

fit() {
  python3 -c '
import math, re, sys
runs = {}  # (codec, threads) -> {pixels: the most bytes any quality took}
for line in sys.stdin:
    m = re.match(r"(\w+) \w+ \S+ (\d+)x(\d+) threads (\d+): ([\d.]+) MiB", line)
    if m:
        key = (m.group(1), int(m.group(4)))
        pixels = int(m.group(2)) * int(m.group(3))
        sizes = runs.setdefault(key, {})
        sizes[pixels] = max(sizes.get(pixels, 0.0), float(m.group(5)) * 2**20)
names = {"h264": "H264", "hevc": "Hevc", "av1": "Av1"}
for (codec, threads), sizes in sorted(runs.items(), key=lambda kv: (list(names).index(kv[0][0]), kv[0][1])):
    points = sorted(sizes.items())
    (p0, b0), (p1, b1) = points[0], points[-1]
    per_pixel = max(0.0, (b1 - b0) / (p1 - p0)) if p1 > p0 else 0.0
    base = max(b - per_pixel * p for p, b in points)
    if base < 0:  # no base: the most any canvas took a pixel
        base, per_pixel = 0.0, max(b / p for p, b in points)
    print("    {\"%s\", %d, %d * kMiB, %d}," % (names.get(codec, codec), threads, math.ceil(base / 2**20),
          math.ceil(per_pixel)))
'
}

if [ "${1:-}" = --fit ]; then
  fit
  exit 0
fi
bin=$PWD/${1:-build}/bench_encoder_memory
frames=${2:-48}
for codec in h264 hevc av1; do
  for quality in ${QUALITIES:-high}; do
    for size in "1920 1080" "3840 2160"; do
      for threads in 1 2 3 4 6 8; do
        # shellcheck disable=SC2086
        "$bin" "$codec" "$quality" $size "$threads" "$frames" 2>/dev/null
      done
    done
  done
done | tee /dev/stderr | fit
