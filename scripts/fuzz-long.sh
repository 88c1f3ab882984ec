#!/usr/bin/env bash
# The long fuzz run: every target in fuzz/ for FUZZ_SECONDS (default 600) each,
# FUZZ_PARALLEL targets at a time (default 2, one core each), seeded from the
# committed corpora in fuzz/corpus/NAME. Logs and findings go to
# build-fuzz/long/; the last lines say how each target ended. Exit 1 when any
# target found a crash, a leak or a hang.
#   bash scripts/fuzz-long.sh            # 10 minutes per target
#   FUZZ_SECONDS=60 bash scripts/fuzz-long.sh
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-600}
parallel=${FUZZ_PARALLEL:-2}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTB_BUILD_GUI=OFF \
  -DTB_BUILD_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$parallel" >/dev/null
out=build-fuzz/long
rm -rf "$out"
mkdir -p "$out"

run_one() {
  local f=$1 name corpus
  name=$(basename "$f")
  corpus="fuzz/corpus/${name#fuzz_}"
  mkdir -p "$out/corpus-$name" "$out/findings-$name"
  if "$f" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$out/findings-$name/" "$out/corpus-$name" $( [ -d "$corpus" ] && echo "$corpus" ) \
      >"$out/$name.log" 2>&1; then
    echo "$name: no findings in ${seconds} s, $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/$name.log" | grep -o '[0-9]*$') runs"
  else
    echo "$name: FINDING (see $out/$name.log and $out/findings-$name/)"
  fi
}

pids=()
for f in build-fuzz/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  run_one "$f" >"$out/$(basename "$f").result" &
  pids+=($!)
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do sleep 1; done
done
wait
cat "$out"/*.result | tee "$out/summary.txt"
! grep -q FINDING "$out/summary.txt"
