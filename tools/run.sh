#!/usr/bin/env bash
# One entry point for a fresh machine:
#   tools/run.sh game   installs what is missing, builds, starts the game
#   tools/run.sh test   installs what is missing, builds, runs the whole test suite
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-game}

bash tools/install-deps.sh

build_dir=${DUSKREACH_BUILD_DIR:-build}
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
jobs=$(nproc)

case "$mode" in
  game)
    cmake --build "$build_dir" -j "$jobs" --target duskreach
    exec "$build_dir/app/duskreach"
    ;;
  test)
    bash tools/check_layers.sh
    cmake --build "$build_dir" -j "$jobs"
    ctest --test-dir "$build_dir" -j "$jobs" --output-on-failure --timeout 120
    ;;
  *)
    echo "usage: tools/run.sh game|test" >&2
    exit 2
    ;;
esac
