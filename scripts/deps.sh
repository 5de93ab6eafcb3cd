#!/usr/bin/env bash
# Installs the Debian packages the project needs, or, when not root, prints
# the exact apt-get line to run. Usage: deps.sh build|package|test|web|web-test|npm
# (web: what builds the site; web-test: what drives it in a browser; npm:
# npm itself, where the installed Node.js does not bring it)
set -euo pipefail

build_packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev libncurses-dev zlib1g-dev nettle-dev
                console-setup-linux unifont)
package_packages=(dpkg-dev file)
test_packages=(googletest libgtest-dev libgmock-dev libbenchmark-dev tmux xvfb xdotool
               x11-utils x11-apps python3 clang libclang-rt-dev openbox lintian
               desktop-file-utils appstream man-db dosfstools fusefat shared-mime-info xdg-utils "${package_packages[@]}")

web_packages=(emscripten nodejs)
web_test_packages=(chromium nodejs)

case "${1:-build}" in
  build) wanted=("${build_packages[@]}") ;;
  package) wanted=("${build_packages[@]}" "${package_packages[@]}") ;;
  test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
  web) wanted=("${build_packages[@]}" "${web_packages[@]}") ;;
  web-test) wanted=("${web_test_packages[@]}") ;;
  npm) wanted=(npm) ;;
  *) echo "usage: $0 build|package|test|web|web-test|npm" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

line="apt-get install -y ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    echo "Missing Debian packages. Please run:" >&2
    echo "  sudo apt-get update && sudo $line" >&2
  else
    echo "Missing Debian packages. Please run as root:" >&2
    echo "  apt-get update && $line" >&2
  fi
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another apt-get may hold the lock for a while: wait for it.
apt-get -o DPkg::Lock::Timeout=900 update -qq
apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}" >/dev/null
