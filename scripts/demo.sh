#!/usr/bin/env bash
# The main job: set up, build, and render a demo lyric video to out/demo.mp4
# from a generated song and a few lines of lyrics, through the command line.
# It builds the program alone: the tests, benchmarks and tools are the test command's.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_DIR=build SORVEL_TARGETS=sorvel scripts/build.sh

out=$PWD/out
mkdir -p "$out"
export BRUMEL_STORE_DIR="$out/library"
sorvel() { build/sorvel cli "$@"; }

# Twelve seconds of a two-note tune stands in for a song.
ffmpeg -nostdin -hide_banner -loglevel error -y \
  -f lavfi -i "sine=frequency=440:duration=12" -f lavfi -i "sine=frequency=660:duration=12" \
  -filter_complex "[0][1]amix=inputs=2,volume=0.5" "$out/demo-song.wav"

created=$(sorvel project new --title "Sorvel demo" --audio "$out/demo-song.wav")
id=${created##* }
sorvel lyrics import --project "$id" <<'LYRICS'
[Verse]
Turn the audio up
Let the letters dance
[Chorus]
Every word on the beat
Every line in the light
LYRICS
sorvel export --project "$id" --out "$out/demo.mp4"
echo "demo video: $out/demo.mp4"
