#!/usr/bin/env bash
# Sets up the machine, then builds and tests the tree three ways: a normal build, an
# AddressSanitizer + UndefinedBehaviorSanitizer build, and the libFuzzer targets (clang), each
# run for a short time. Any failure stops the script with a non-zero status.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
jobs=$(nproc)

build() {  # build <dir> <target> <cmake args...>
  local dir=$1 target=$2; shift 2
  cmake -S "$root" -B "$root/build/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$root/build/$dir" -j "$jobs" --target "$target"
}

build normal all
ctest --test-dir "$root/build/normal" -j "$jobs" --output-on-failure

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build sanitize all -DVK_SANITIZE=ON -DVK_BENCH=OFF
ctest --test-dir "$root/build/sanitize" -j "$jobs" --output-on-failure

build fuzz vk_fuzz_all -DVK_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
ctest --test-dir "$root/build/fuzz" -j "$jobs" --output-on-failure

# The movie player's two threads under ThreadSanitizer: only the movie tests, built with
# -fsanitize=thread in a tree of their own, then run.
tsan=(-DVK_BENCH=OFF -DVK_TEST_DIRS=cinevane "-DCMAKE_CXX_FLAGS=-fsanitize=thread" "-DCMAKE_C_FLAGS=-fsanitize=thread"
      "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread" "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread")
cmake -S "$root" -B "$root/build/tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${tsan[@]}" >/dev/null
cmake --build "$root/build/tsan" -j "$jobs" --target cinevane_test cinevane_library_test
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/cinevane/tsan_suppressions.txt ctest --test-dir "$root/build/tsan" -j "$jobs" --output-on-failure
