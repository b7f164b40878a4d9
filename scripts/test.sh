#!/usr/bin/env bash
# Sets up the machine, then builds and tests the tree three ways, each build covering what the
# others do not:
#   normal    GCC, Release (-O3): every test. The -O3 warnings (-Werror) are checked here.
#   sanitize  clang with AddressSanitizer + UndefinedBehaviorSanitizer and the libFuzzer targets
#             (-DVK_FUZZ=ON): every test, where a leak or UB fails, then each fuzz target for a
#             short time from its seeds. The tree's clang build: clang's warnings (-Werror) are
#             checked here, the benchmarks' included (compiled, not linked or run).
#   tsan      GCC with ThreadSanitizer, narrowed to the tests of the threaded code.
# Any failure stops the script with a non-zero status.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
jobs=$(nproc)

build() {  # build <dir> <build type> <cmake args...>: configures and builds every target
  local dir=$1 type=$2; shift 2
  cmake -S "$root" -B "$root/build/$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$root/build/$dir" -j "$jobs"
}

run_tests() {  # run_tests <dir> [ctest args...]
  local dir=$1; shift
  ctest --test-dir "$root/build/$dir" -j "$jobs" --output-on-failure "$@"
}

build normal Release
run_tests normal

# The sanitizer builds optimize at -O1 with line tables only (clang's -gline-tables-only, GCC's
# -g1): reports still name their lines, and the builds take half the time they would at -O2 with
# full debug information.
#
# The fuzz targets and the code they reach carry libFuzzer's coverage instrumentation as well; the
# tests run first, then the fuzz targets (ctest -L fuzz). The fuzz runs set their own ASAN_OPTIONS.
#
# intercept_tls_get_addr=0: the runtime of clang 14 (and GCC up to 13) takes a thread-local block
# that glibc happens to place 16 bytes into a page for one with the header of glibc before 2.25,
# reads a length from before it, and the leak checker's tracer then dies at exit ("Tracer caught
# signal 11") with no leak found. The GL device's driver threads hit it now and then. Turned off,
# memory held only by a loaded library's thread-local variables would be reported as a leak, never
# hidden; the tests hold none.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build sanitize RelWithDebInfo -DVK_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG"
run_tests sanitize -LE fuzz
run_tests sanitize -L fuzz

# ThreadSanitizer: the tests of the threaded code (the movie player's streaming thread and its sound,
# the live player's speakers) get their own GCC build, narrowed with -DVK_TEST_DIRS to those tests'
# folders and to their targets so that it stays small; the folders' other tests are not built.
tsan=(-DVK_BENCH=OFF "-DVK_TEST_DIRS=cinevane;tools" "-DCMAKE_CXX_FLAGS=-fsanitize=thread" "-DCMAKE_C_FLAGS=-fsanitize=thread"
      "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread" "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread")
cmake -S "$root" -B "$root/build/tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "${tsan[@]}" >/dev/null
cmake --build "$root/build/tsan" -j "$jobs" --target cinevane_test cinevane_library_test vesper_play_audio_sink_test
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/cinevane/tsan_suppressions.txt \
  run_tests tsan -E _NOT_BUILT
