#!/usr/bin/env bash
# The main job: set up, build, and (once the command line lands) render a demo video.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_DIR=build scripts/build.sh
echo "built: build/sorvel"
