#!/usr/bin/env bash
# The editor page: `scripts/ui.sh build` installs the npm packages (npm ci) and builds
# the page into ui/dist (plus ui/dist-fake, the same page on a fake back end);
# `scripts/ui.sh test` type-checks, builds the page and runs its node tests, among
# them the browser tests that drive the built page in headless Chromium (they skip
# with a message when no Chromium starts; SORVEL_CHROMIUM names another binary).
set -euo pipefail
cd "$(dirname "$0")/../ui"

install() {
  # Reinstall only when the lock file changed since the last install.
  if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    # Only the driver comes from npm: the browser tests use the system's Chromium.
    PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund
  fi
}

case "${1:-}" in
  build)
    install
    npx tsc --noEmit
    node build.mjs
    ;;
  test)
    install
    npx tsc --noEmit
    node build.mjs
    node build.mjs --tests
    node --test build-tests/
    ;;
  *)
    echo "usage: $0 build|test" >&2
    exit 2
    ;;
esac
