#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need and is not present yet.
#   tools/install-deps.sh        the game, the tests (the window smoke test: xvfb, xdotool,
#                                imagemagick) and the benchmarks
#   tools/install-deps.sh fuzz   and clang with libFuzzer, for the fuzz build
set -euo pipefail

packages=(
  g++ cmake make pkg-config ccache
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libsodium-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-wqy-microhei
  xvfb xdotool imagemagick
)
# Debian 12's clang; libFuzzer and the sanitizer runtimes are in its compiler-rt package.
if [ "${1:-}" = fuzz ]; then packages+=(clang-14 libclang-rt-14-dev); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
