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
host="$root/build/web-host"     # the host tools that paint the art and write the maps
wasm="$root/build/web-wasm"     # the Emscripten build
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6

install_missing() {
  local missing=()
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages. Please run:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=900 update -qq
  apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}" >/dev/null
}

build() {
  bash scripts/deps.sh build
  install_missing emscripten nodejs
  echo "=== web: host tools (art and maps) ==="
  cmake -S "$root" -B "$host" -DCMAKE_BUILD_TYPE=Release -DECHO_BUILD_SDL=OFF \
        -DECHO_BUILD_TERM=OFF -DECHO_BUILD_TESTS=OFF >/dev/null
  cmake --build "$host" -j "$jobs" --target art default_maps
  echo "=== web: the site ==="
  # Emscripten's JavaScript optimiser finds its modules there.
  export NODE_PATH=/usr/share/nodejs
  emcmake cmake -S "$root/platform/web" -B "$wasm" -DCMAKE_BUILD_TYPE=Release \
          -DECHO_DATA_DIR="$host/data" -DECHO_SITE_DIR="$site" >/dev/null
  cmake --build "$wasm" -j "$jobs"
  echo "site: $site"
}

test_deps() {
  install_missing chromium nodejs
  command -v npm >/dev/null || install_missing npm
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
    install_missing nodejs
    exec node "$root/platform/web/serve.mjs" --dir "$site" --port "${PORT:-8080}"
    ;;
  *) echo "usage: $0 build|serve|test-deps" >&2; exit 2 ;;
esac
