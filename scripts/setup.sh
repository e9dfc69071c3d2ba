#!/usr/bin/env bash
# Installs everything Sorvel needs to build, test and run on Debian 12.
# Safe to run again: it only installs what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev libavdevice-dev ffmpeg
  libsqlite3-dev nlohmann-json3-dev libexpected-dev
  libcairo2-dev libfreetype-dev libharfbuzz-dev libicu-dev libfontconfig-dev
  # Lyrics in scripts the embedded fonts lack, and the editor's symbols (✨ ⏸)
  fonts-noto-core fonts-noto-cjk fonts-symbola
  libcurl4-openssl-dev libpng-dev woff2
  libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev xvfb xauth
  xdotool  # the editor's end-to-end test clicks through the virtual display
  chromium  # the editor page's browser tests
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Node.js runs the editor page's tooling; the Debian package serves where none is installed.
if ! command -v npm >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get install -y -qq --no-install-recommends nodejs npm
fi
