#!/usr/bin/env bash
# Sets up, builds and then plays the game or runs every test.
#   bash setup.sh play [game options...]
#   bash setup.sh test
set -euo pipefail
cd "$(dirname "$0")"

mode="${1:-play}"
shift || true

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libfontconfig-dev fonts-ipafont-gothic libmp3lame-dev libimgui-dev
  libgtest-dev libbenchmark-dev
)
if [ "$mode" = test ]; then
  packages+=(xvfb xauth openbox x11-utils clang clang-tidy libclang-rt-14-dev util-linux
    desktop-file-utils appstream shared-mime-info dpkg-dev file xdotool zenity)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"

case "$mode" in
  play)
    exec build/bin/porunka "$@"
    ;;
  test)
    ctest --test-dir build --output-on-failure -j "$jobs"
    if [ -x tests/extra_checks.sh ] || [ -f tests/extra_checks.sh ]; then
      bash tests/extra_checks.sh
    fi
    ;;
  *)
    echo "usage: bash setup.sh play|test" >&2
    exit 2
    ;;
esac
