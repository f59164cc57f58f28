#!/usr/bin/env bash
# Replays an earlier build's update lock in the lock simulation (tests/platform/lock_simulation.h),
# by hand: its lock's sources are taken from git into a build folder, made to call the simulation's
# world (tests/platform/prior_lock/), compiled with the world, and run for a number of schedules,
# each checked as the simulation checks the lock of today. Nothing of the earlier build is kept in
# the tree. Not run by CI.
#
#   tools/lock-sim-prior.sh [commit]          (default de09fe9, the lock before its core)
#
# Environment: LOCK_SIM_SCHEDULES=n (default 10000), LOCK_SIM_SEED=x (the first schedule's seed;
# alone, replays that schedule and prints its trace), LOCK_SIM_ALL_FAULTS=1 (every kind of fault on in
# every schedule; a replay of such a schedule needs it too), LOCK_SIM_JOBS=n (runs side by side, each
# a share of the schedules; default 1), CXX (default c++).
set -euo pipefail
commit=${1:-de09fe9}
root=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
here=$root/tests/platform/prior_lock
out=$root/build/lock-sim-prior/$commit
cxx=${CXX:-c++}
flags=(-std=c++20 -O1 -g0 -pthread)
mkdir -p "$out"

for f in file_lock.h file_lock.cpp byte_locks.h byte_locks.cpp holder_line.h holder_line.cpp held_writes.h; do
  git -C "$root" show "$commit:src/platform/$f" | sed -f "$here/shim.sed" >"$out/$f.new"
  if [[ $f == file_lock.cpp ]]; then cat "$here/prior_access.inc" >>"$out/$f.new"; fi
  cmp -s "$out/$f.new" "$out/$f" && rm "$out/$f.new" || mv "$out/$f.new" "$out/$f"
done

build() {  # source object [extra flags]
  local src=$1 obj=$2
  shift 2
  if [[ ! -f $obj || $src -nt $obj || $here/prior_shim.h -nt $obj || $root/tests/platform/lock_simulation.h -nt $obj ]]; then
    "$cxx" "${flags[@]}" -I"$root/src" -I"$root/tests" -I"$here" -I"$out" "$@" -c "$src" -o "$obj"
  fi
}
objects=()
for f in file_lock byte_locks holder_line; do
  build "$out/$f.cpp" "$out/$f.raw.o" -w -include "$here/prior_shim.h"
  # Its globals gathered in two sections, loaded for the simulated process that runs.
  renames=()
  while read -r name; do
    case $name in
      .data.rel.ro*) ;;
      .data | .data.* ) renames+=(--rename-section "$name=prior_data") ;;
      .bss | .bss.*) renames+=(--rename-section "$name=prior_bss") ;;
    esac
  done < <(objdump -h "$out/$f.raw.o" | awk '$1 ~ /^[0-9]+$/ {print $2}')
  objcopy "${renames[@]}" "$out/$f.raw.o" "$out/$f.o"
  objects+=("$out/$f.o")
done
build "$here/prior_world.cpp" "$out/prior_world.o" -Wall -Wextra
build "$root/tests/platform/lock_simulation.cpp" "$out/lock_simulation.o"
build "$root/src/platform/lock_core.cpp" "$out/lock_core.o"
"$cxx" "${flags[@]}" "${objects[@]}" "$out/prior_world.o" "$out/lock_simulation.o" "$out/lock_core.o" \
  "$root/build/liborva_platform.a" -o "$out/lock-sim-prior"  # the platform's FileError and error numbers

jobs=${LOCK_SIM_JOBS:-1}
if [[ $jobs -le 1 || ( -n ${LOCK_SIM_SEED:-} && -z ${LOCK_SIM_SCHEDULES:-} ) ]]; then
  exec "$out/lock-sim-prior"
fi
# Side by side: each run a share of the seeds, their tallies printed one after the other.
count=${LOCK_SIM_SCHEDULES:-10000}
first=${LOCK_SIM_SEED:-$(od -An -N6 -tu8 /dev/urandom | tr -d ' ')}
share=$(((count + jobs - 1) / jobs))
pids=()
for ((j = 0; j < jobs; ++j)); do
  from=$((first + j * share))
  n=$((count - j * share < share ? count - j * share : share))
  ((n > 0)) || break
  LOCK_SIM_SEED=$from LOCK_SIM_SCHEDULES=$n "$out/lock-sim-prior" >"$out/run-$j.txt" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
cat "$out"/run-*.txt
rm -f "$out"/run-*.txt
exit $status
