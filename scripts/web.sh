#!/usr/bin/env bash
# The game in a web browser.
#   bash scripts/web.sh build   installs what is missing (Debian packages) and
#                               builds the site into build/web/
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

site="$root/build/web"
host="$root/build/web-host"     # the host tools: the art, the maps, the icons, the text screen's font
wasm="$root/build/web-wasm"     # the Emscripten build
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6

build() {
  bash scripts/deps.sh web
  echo "=== web: host tools (art, maps, icons and the text screen's font) ==="
  cmake -S "$root" -B "$host" -DCMAKE_BUILD_TYPE=Release -DECHO_BUILD_SDL=OFF \
        -DECHO_BUILD_TERM=OFF -DECHO_BUILD_TESTS=OFF >/dev/null
  cmake --build "$host" -j "$jobs" --target art default_maps text_font icons
  echo "=== web: the site ==="
  # Emscripten's JavaScript optimiser finds its modules there.
  export NODE_PATH=/usr/share/nodejs
  emcmake cmake -S "$root/platform/web" -B "$wasm" -DCMAKE_BUILD_TYPE=Release \
          -DECHO_DATA_DIR="$host/data" -DECHO_SITE_DIR="$site" \
          -DECHO_TEXT_FONT_SOURCE="$host/platform/common/text_font.cpp" \
          -DECHO_ICON_DIR="$host/icons" \
          -DECHO_WERROR="${ECHO_WERROR:-OFF}" >/dev/null
  cmake --build "$wasm" -j "$jobs"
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
