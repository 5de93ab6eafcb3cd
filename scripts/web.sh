#!/usr/bin/env bash
# The game in a web browser.
#   bash scripts/web.sh build   installs what is missing (Debian packages, and
#                               the site's npm packages from
#                               platform/web/package-lock.json into
#                               build/web-modules/) and builds the site into
#                               build/web/: the presets web-host (build/web-host,
#                               the generators) and web (build/web-wasm, Emscripten)
#   bash scripts/web.sh serve   builds if needed and serves build/web/ at
#                               http://127.0.0.1:8080/ (PORT=... for another)
#   bash scripts/web.sh test-deps  what the browser tests need: Debian's
#                               chromium, and puppeteer-core and pngjs from npm
#                               in build/web-test/ (no browser is downloaded)
# The site is static: any web server that sends .wasm as application/wasm
# can host build/web/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

site="$root/build/web"           # CMakePresets.json: the web preset's ECHO_SITE_DIR
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
jobs=${ECHO_JOBS:-$jobs}

# The site's own npm packages (zlib streams, CRC-32, SHA-256 for the
# recordings), as the lock file in the tree pins them.
site_modules() {
  command -v npm >/dev/null || bash scripts/deps.sh npm
  local modules="$root/build/web-modules"
  mkdir -p "$modules"
  if ! cmp -s "$root/platform/web/package-lock.json" "$modules/package-lock.json" ||
     [ ! -d "$modules/node_modules/pako" ]; then
    cp "$root/platform/web/package.json" "$root/platform/web/package-lock.json" "$modules/"
    (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

build() {
  bash scripts/deps.sh web
  site_modules
  echo "=== web: host tools (art, maps and the text screen's font) ==="
  cmake --preset web-host >/dev/null
  cmake --build --preset web-host -j "$jobs"
  echo "=== web: the site ==="
  cmake --preset web -DECHO_WERROR="${ECHO_WERROR:-OFF}" >/dev/null
  cmake --build --preset web -j "$jobs"
  echo "site: $site"
}

test_deps() {
  bash scripts/deps.sh web-test
  command -v npm >/dev/null || bash scripts/deps.sh npm
  local modules="$root/build/web-test"
  mkdir -p "$modules"
  if ! cmp -s "$root/tests/web/package-lock.json" "$modules/package-lock.json" ||
     [ ! -d "$modules/node_modules/puppeteer-core" ]; then
    cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$modules/"
    # puppeteer-core never downloads a browser; the tests use /usr/bin/chromium.
    (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

case "${1:-build}" in
  build) build ;;
  test-deps) test_deps ;;
  serve)
    [ -f "$site/index.html" ] && [ -f "$site/game.wasm" ] || build
    exec node "$root/platform/web/serve.mjs" --dir "$site" --port "${PORT:-8080}"
    ;;
  *) echo "usage: $0 build|serve|test-deps" >&2; exit 2 ;;
esac
