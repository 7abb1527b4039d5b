#!/usr/bin/env bash
# One entry point for a fresh machine:
#   tools/run.sh game       installs what is missing, builds, starts the game
#   tools/run.sh test       installs what is missing, builds, runs the whole test suite
#   tools/run.sh sanitize   the same suite, built in build-sanitize with AddressSanitizer and
#                           UndefinedBehaviorSanitizer; any report fails the run
#   tools/run.sh fuzz       installs clang 14, builds the fuzz targets of tests/fuzz in build-fuzz
#                           with libFuzzer and the sanitizers, and runs each over its seeds;
#                           DUSKREACH_FUZZ_SECONDS=N then fuzzes each target for N seconds more
# DUSKREACH_JOBS sets the parallel build and test jobs (all processors by default).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-game}

if [ "$mode" = fuzz ]; then bash tools/install-deps.sh fuzz; else bash tools/install-deps.sh; fi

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
  fuzz)
    build_dir=build-fuzz
    compiler=$(command -v clang++-14 || command -v clang++)
    configure "$build_dir" -DCMAKE_CXX_COMPILER="$compiler" -DDUSKREACH_FUZZ=ON -DDUSKREACH_BENCH=OFF
    targets=$(sed -n 's/^set(fuzz_targets \(.*\))$/\1/p' tests/fuzz/CMakeLists.txt)
    cmake --build "$build_dir" -j "$jobs" --target $(for t in $targets; do printf '%s_fuzz ' "$t"; done)
    export ASAN_OPTIONS=detect_leaks=1
    export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir "$build_dir" -j "$jobs" --output-on-failure --timeout 600 -R '^fuzz\.'
    seconds=${DUSKREACH_FUZZ_SECONDS:-0}
    if [ "$seconds" -gt 0 ]; then
      for t in $targets; do
        # New inputs go to a corpus folder of their own; the seeds in the tree stay as they are.
        mkdir -p "$build_dir/corpus/$t"
        "$build_dir/tests/fuzz/${t}_fuzz" -max_total_time="$seconds" "$build_dir/corpus/$t" "tests/fuzz/seeds/$t"
      done
    fi
    ;;
  *)
    echo "usage: tools/run.sh game|test|sanitize|fuzz" >&2
    exit 2
    ;;
esac
