#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   ./test.sh             the normal build in build/
#   ./test.sh --sanitize  also the AddressSanitizer/UBSan build in build-sanitize/
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$root"
"$root/tools/ensure-packages.sh"

run_suite() {
  local dir="$1"; shift
  # A warning of the project's own sources fails the build (ORVA_WERROR).
  cmake -S "$root" -B "$root/$dir" -G Ninja -DORVA_WERROR=ON "$@" >/dev/null
  cmake --build "$root/$dir"
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$root/$dir" --output-on-failure -j "$(nproc)"
}

run_suite build
if [ "${1:-}" = "--sanitize" ]; then
  # The layers at -O1 (the tests' own sources stay at -O0): the suite takes an eighth less
  # processor time, the build 2% more. Line tables only (-g1), all a report needs. No benchmarks.
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tools/lsan.supp" \
    run_suite build-sanitize -DSANITIZE=ON -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
    -DORVA_BENCH=OFF
fi
