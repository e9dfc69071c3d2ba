#!/usr/bin/env bash
# Installs what Sorvel needs on Debian 12: `scripts/setup.sh` what builds and runs
# the program (the main job), `scripts/setup.sh --tests` that and what only the
# tests need (benchmarks, the virtual display, browsers, the fuzzers' compiler).
# Safe to run again: it only installs what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git python3
  libgtest-dev libgmock-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev libavdevice-dev ffmpeg
  libsqlite3-dev nlohmann-json3-dev libexpected-dev
  libcairo2-dev libfreetype-dev libharfbuzz-dev libicu-dev libfontconfig-dev
  # Lyrics in scripts the embedded fonts lack, and the editor's symbols (✨ ⏸)
  fonts-noto-core fonts-noto-cjk fonts-symbola
  # Emoji in colour
  fonts-noto-color-emoji
  libcurl4-openssl-dev libpng-dev woff2
  libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev
  # The editor plays the song through GStreamer (WebKitGTK's media framework),
  # which decodes AAC (a song in an MP4 or M4A) only with its FFmpeg-based plugins.
  gstreamer1.0-libav
)
TEST_PACKAGES=(
  libbenchmark-dev
  xvfb xauth
  xdotool  # the editor's end-to-end test clicks through the virtual display
  chromium  # the editor page's browser tests
  clang libclang-rt-14-dev
)
case "${1:-}" in
  --tests) PACKAGES+=("${TEST_PACKAGES[@]}") ;;
  "") ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
# Node.js builds the editor page, which only the editor and the tests need; the
# Debian package serves where none is installed.
if [ "${1:-}" = --tests ] && ! command -v npm >/dev/null 2>&1; then missing+=(nodejs npm); fi

if ((${#missing[@]})); then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
