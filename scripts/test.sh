#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test: the
# full build's tests, the Debian package's checks, clang-tidy on the core, the tests
# again (the gui's included) under AddressSanitizer and UBSan, then a short fuzz run
# from the seed corpora.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

echo "== build and test"
bash scripts/build.sh -DTB_WERROR=ON
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs" | tee build/ctest.log
full=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' build/ctest.log)

echo "== the Debian package: built, validated, linted, run unpacked"
bash scripts/check-package.sh build

echo "== clang-tidy on the core"
bash scripts/tidy.sh build

echo "== sanitizer build of the tests, the gui's included"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DTB_BUILD_BENCH=OFF -DTB_WERROR=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$(pwd)/tests/lsan.supp:print_suppressions=0 QT_QPA_PLATFORM=offscreen \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" | tee build-sanitize/ctest.log
sanitized=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' build-sanitize/ctest.log)

if ls fuzz/*.cpp >/dev/null 2>&1; then
  echo "== fuzzing the file readers briefly"
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTB_BUILD_GUI=OFF \
    -DTB_BUILD_FUZZ=ON >/dev/null
  cmake --build build-fuzz -j "$jobs"
  for f in build-fuzz/fuzz/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    corpus="fuzz/corpus/${name#fuzz_}"
    mkdir -p "build-fuzz/corpus-$name"
    "$f" -max_total_time=20 -rss_limit_mb=2048 "build-fuzz/corpus-$name" $( [ -d "$corpus" ] && echo "$corpus" ) \
      >"build-fuzz/$name.log" 2>&1 || { tail -n 40 "build-fuzz/$name.log"; exit 1; }
    echo "$name: $(grep -c . "build-fuzz/$name.log") log lines, no crash"
  done
fi
echo "== all tests passed (${full} in the full build, ${sanitized} under the sanitizers)"
echo "tests: $((full + sanitized)) passed, 0 failed"
