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

# npm packages as a lock file in the tree pins them, installed into a folder
# of the build: npm_locked FOLDER_IN_TREE BUILD_FOLDER A_PACKAGE_IT_HOLDS
npm_locked() {
  local tree="$root/$1" modules="$root/$2"
  command -v npm >/dev/null || bash scripts/deps.sh npm
  mkdir -p "$modules"
  if ! cmp -s "$tree/package-lock.json" "$modules/package-lock.json" ||
     [ ! -d "$modules/node_modules/$3" ]; then
    cp "$tree/package.json" "$tree/package-lock.json" "$modules/"
    (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

build() {
  bash scripts/deps.sh web
  # The site's own packages: zlib streams, CRC-32 and SHA-256 for the recordings.
  npm_locked platform/web build/web-modules pako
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
  # puppeteer-core never downloads a browser; the tests use /usr/bin/chromium.
  npm_locked tests/web build/web-test puppeteer-core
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
