#!/usr/bin/env bash
# One entry point for a fresh machine:
#   tools/run.sh game       installs what is missing, builds, starts the game
#   tools/run.sh test       installs what is missing, builds, runs the whole test suite
#   tools/run.sh sanitize   the same suite, built in build-sanitize with AddressSanitizer and
#                           UndefinedBehaviorSanitizer; any report fails the run
# DUSKREACH_JOBS sets the parallel build and test jobs (all processors by default).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-game}

bash tools/install-deps.sh

launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
jobs=${DUSKREACH_JOBS:-$(nproc)}
configure() {
  cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "${@:2}" >/dev/null
}

case "$mode" in
  game)
    build_dir=${DUSKREACH_BUILD_DIR:-build}
    configure "$build_dir"
    cmake --build "$build_dir" -j "$jobs" --target duskreach
    exec "$build_dir/app/duskreach"
    ;;
  test)
    build_dir=${DUSKREACH_BUILD_DIR:-build}
    bash tools/check_layers.sh
    configure "$build_dir"
    cmake --build "$build_dir" -j "$jobs"
    ctest --test-dir "$build_dir" -j "$jobs" --output-on-failure --timeout 120
    ;;
  sanitize)
    build_dir=build-sanitize
    configure "$build_dir" -DDUSKREACH_SANITIZE=ON -DDUSKREACH_BENCH=OFF
    cmake --build "$build_dir" -j "$jobs"
    # Leaks are reported only when they are the game's: tools/lsan.supp lists the system
    # libraries whose own allocations live until exit.
    export ASAN_OPTIONS=detect_leaks=1:strict_init_order=1
    export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir "$build_dir" -j "$jobs" --output-on-failure --timeout 600
    ;;
  *)
    echo "usage: tools/run.sh game|test|sanitize" >&2
    exit 2
    ;;
esac
