#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (libFuzzer, ASan, UBSan) in build-fuzz/ and runs
# each for a bounded time, several at once. Not part of ./test.sh.
#   tools/fuzz.sh [seconds per target, default 600] [targets...]
#   FUZZ_JOBS=4  how many targets run at the same time
#   FUZZ_BUILD=dir  build folder instead of build-fuzz/
# Corpora grow in build-fuzz/corpus/<target>, seeded from fuzz/seeds/<target> and tests/data;
# a failing input is left as build-fuzz/findings/<target>/crash-*. Copy it to
# tests/data/fuzz/<target>/ so that the store tests replay it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUZZ_BUILD:-$root/build-fuzz}"
seconds="${1:-600}"
shift || true
jobs="${FUZZ_JOBS:-4}"

CXX=clang++ cmake -S "$root/fuzz" -B "$build" -G Ninja >/dev/null
cmake --build "$build"

targets=("$@")
if ((${#targets[@]} == 0)); then
  for f in "$root"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

run_target() {
  local t="$1" name="${1%_fuzz}"
  local corpus="$build/corpus/$name" findings="$build/findings/$name"
  mkdir -p "$corpus" "$findings"
  cp -n "$root/fuzz/seeds/$name"/* "$corpus"/ 2>/dev/null || true
  cp -n "$root/tests/data/fuzz/$name"/* "$corpus"/ 2>/dev/null || true
  # Small fixtures of any kind make good starting bytes for every reader.
  find "$root/tests/data" -path "$root/tests/data/fuzz" -prune -o -type f -size -128k -print0 |
    xargs -0 -r cp -n -t "$corpus"/ 2>/dev/null || true
  # Workbooks are larger than records: the fixtures of tests/data must fit whole.
  local max_len=16384
  case "$name" in xlsx | xls) max_len=131072 ;; esac
  local status=0
  "$build/$t" "$corpus" -max_total_time="$seconds" -max_len="$max_len" -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$build/$name.log" 2>&1 || status=$?
  echo "$name: exit $status, $(grep -c '' <(ls "$findings")) finding(s), $(tail -n 20 "$build/$name.log" |
    grep -E 'stat::number_of_executed_units' | awk '{print $2}') runs; log $build/$name.log"
}

pids=()
for t in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  run_target "$t" &
  pids+=($!)
done
wait
