#!/usr/bin/env bash
# Each window's first opening, two builds in turns on one machine (usually the code before a change
# and after it): window_openings_bench's own program run, one fresh process per opening, the two
# builds alternating opening by opening (before, after, before, after, ...) for a warm-up round and
# ROUNDS counted rounds, in each place:
#   local          the data folder on this machine's disk
#   standin-200us  the share stand-in (../shared/tools/share-standin.c), 200 us a request, 110 MB/s,
#   standin-2ms    no client cache; and 2 ms a request; with its tally of requests and bytes
#   smb-2ms        real SMB (smbnetfs) and real sshfs through a 2 ms wire (1 ms each way), served by
#   sshfs-2ms      ../shared/tools/real-shares.sh in a network namespace of this script's own
# and prints, per place and opening, the medians of time to the first paint, processor time, page
# faults, the second opening's time and (on the stand-in) requests and bytes read, and, for a build
# whose bench prints them, the time and the bytes read until the window settled (its work left
# until the paint done), for each build, with the load average at the start and end of each place
# and of the run.
#
#   tools/measure-openings.sh BEFORE_BUILD AFTER_BUILD     (as root: FUSE mounts, a namespace)
#
# BEFORE_BUILD and AFTER_BUILD are build folders holding bench/window_openings_bench (the same one
# twice shows how far two runs of one build differ). Environment:
#   MEASURE_DIR   work folder, kept between runs (default /tmp/orva-measure-openings): each build's
#                 full-size data folder (share/before/, share/after/, made by the bench on the first
#                 run, about 0.6 GB each), its program folder, the mounts and each run's results-*/
#                 (raw figures, the stand-in's tally by file of each opening's last round)
#   ROUNDS        counted rounds after the warm-up (default 5)
#   PLACES        which places, in order (default "local standin-200us standin-2ms smb-2ms sshfs-2ms")
#   OPENINGS      comma-separated opening names of the bench (default all eleven)
#   WIRE_DELAY_US the real shares' wire, each way (default 1000); STANDIN_MBPS (default 110)
#   CPUS          run each program run on these processors only (taskset -c, e.g. 0,1)
# A full run with the defaults takes about 21 minutes on the 8-core machine at a load average of
# 35-65 (660 program runs of 1.5-2.6 s: 11 openings x 2 builds x 6 rounds x 5 places; PLACES splits
# it), plus about a minute a build the first time, to make its data. Each build's first-of-the-day openings rebuild the ledger index
# whole in the warm-up round of each place (its proof holds the file times each client gives):
# about 15 s on SMB.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The shared tools (the stand-in, real-shares.sh) sit in shared/tools beside the checkout's folder,
# or where SHARED_TOOLS names; only the stand-in's and the real shares' places need them.
shared_tools=${SHARED_TOOLS:-$(cd "$here/../.." && pwd)/shared/tools}
need_shared_tool() {
  [ -e "$shared_tools/$1" ] ||
    { echo "no $shared_tools/$1: set SHARED_TOOLS to the folder of the shared tools" >&2; exit 2; }
}

usage() { echo "usage: $0 BEFORE_BUILD AFTER_BUILD" >&2; exit 2; }

inside_namespace=0
if [ "${1:-}" = --in-namespace ]; then inside_namespace=1; shift; fi
[ $# -eq 2 ] || usage
before_exe=$(readlink -f "$1")/bench/window_openings_bench
after_exe=$(readlink -f "$2")/bench/window_openings_bench
for exe in "$before_exe" "$after_exe"; do
  [ -x "$exe" ] || { echo "no $exe: build the bench first" >&2; exit 2; }
done

export MEASURE_DIR=${MEASURE_DIR:-/tmp/orva-measure-openings}
export ROUNDS=${ROUNDS:-5}
export PLACES=${PLACES:-local standin-200us standin-2ms smb-2ms sshfs-2ms}
export OPENINGS=${OPENINGS:-LedgerScreenFirstOfTheDay,LedgerScreenLaterInTheDay,HistoryScreenFirstOfTheDay,HistoryScreenLaterInTheDay,DailyReport,PlannedWorkSchedule,AnalysisConditions,HistoryList,LedgerList,ImportAndOrganisation,SearchAndMail}
export WIRE_DELAY_US=${WIRE_DELAY_US:-1000}
export STANDIN_MBPS=${STANDIN_MBPS:-110}
export CPUS=${CPUS:-}
export QT_QPA_PLATFORM=offscreen
mkdir -p "$MEASURE_DIR"
MEASURE_DIR=$(cd "$MEASURE_DIR" && pwd)
sides=(before after)
declare -A exe_of=([before]=$before_exe [after]=$after_exe)
IFS=, read -r -a openings <<<"$OPENINGS"

# The entry of the shared settings that holds the date of the last ledger index rebuild: empty for
# the first opening of the day, the bench's fixed day for a later one (as the bench sets it).
rebuild_date_line=93
later_date=2026/04/07

load() { cut -d' ' -f1-3 /proc/loadavg; }

# Each build's data folder (made by its own bench when not full size, with the shared settings as
# that bench writes them for a first opening of the day) and the two settings files to start each
# opening from.
prepare_side() {
  local side=$1 data="$MEASURE_DIR/share/$1/"
  mkdir -p "$data" "$MEASURE_DIR/prog-$side/program"
  ORVA_BENCH_OPENINGS=none "${exe_of[$side]}" --data-folder="$data" --benchmark_filter='^Openings' \
    >"$MEASURE_DIR/prepare-$side.log" 2>&1 || { echo "the $side bench did not make its data folder" >&2; exit 1; }
  local settings="$data/Ma保全履歴基礎.dat"
  if [ "$(LC_ALL=C sed -n "${rebuild_date_line}p" "$settings")" != $'""\r' ]; then
    echo "the $side bench's shared settings do not hold an empty rebuild date on line $rebuild_date_line" >&2
    exit 1
  fi
  cp "$settings" "$MEASURE_DIR/settings-$side-first.dat"
  LC_ALL=C sed "${rebuild_date_line}s|^\"\"\r\$|\"$later_date\"\r|" "$settings" >"$MEASURE_DIR/settings-$side-later.dat"
}

# This PC's settings file in the build's program folder: the data folder, the first start done.
point_program_at() {
  local side=$1 data=$2
  { printf '"%s"\r\n"1"\r\n' "$data"; for _ in $(seq 98); do printf '""\r\n'; done; } \
    >"$MEASURE_DIR/prog-$side/program/MbORVA基礎.dat"
}

# The wire as the folder shows it: the median of 21 statuses of a name it does not hold, in ms.
lookup_ms() {
  python3 - "$1" <<'EOF'
import os, statistics, sys, time
times = []
for i in range(21):
    t0 = time.perf_counter()
    try:
        os.stat(os.path.join(sys.argv[1], "no-such-file-%d" % i))
    except OSError:
        pass
    times.append((time.perf_counter() - t0) * 1e3)
print("%.2f" % statistics.median(times))
EOF
}

# Runs every round of one place: the data folders are PARENT/before/ and PARENT/after/ as this
# place shows them; STATS_PID and STATS_FILE name the stand-in's tally when it has one.
run_place() {
  local place=$1 parent=$2 stats_pid=${3:-} stats_file=${4:-}
  local started=$SECONDS load_start side round opening out line
  load_start=$(load)
  for side in "${sides[@]}"; do point_program_at "$side" "$parent/$side/"; done
  echo "place $place: data folders $parent/{before,after}/, a status of a missing name $(lookup_ms "$parent/before") ms" \
    >>"$results/places.txt"
  for round in $(seq 0 "$ROUNDS"); do
    for opening in "${openings[@]}"; do
      for side in "${sides[@]}"; do
        local data="$parent/$side" warm
        warm=$(($(stat -c %s "$MEASURE_DIR/share/$side/Ma保全履歴.dat") / 4))
        case $opening in
          *FirstOfTheDay) cp "$MEASURE_DIR/settings-$side-first.dat" "$data/Ma保全履歴基礎.dat" ;;
          *) cp "$MEASURE_DIR/settings-$side-later.dat" "$data/Ma保全履歴基礎.dat" ;;
        esac
        out=$(env ${stats_pid:+ORVA_BENCH_SHARE_STATS=$stats_pid:$stats_file} timeout 600 ${CPUS:+taskset -c $CPUS} "${exe_of[$side]}" \
          --opening="$opening" --folder="$MEASURE_DIR/prog-$side/" --warm="$warm" 2>/dev/null) || true
        line=$(head -n1 <<<"$out")
        # A build from before the settled figures prints none: -1 stands for them.
        if [[ $line =~ ^([0-9.]+\ [0-9.]+\ [0-9.]+\ [0-9.]+\ -?[0-9]+\ -?[0-9]+\ [0-9]+\ -?[0-9.]+)(\ settled=(-?[0-9]+)kB\ settledMs=([0-9.]+))?$ ]]; then
          line="${BASH_REMATCH[1]} ${BASH_REMATCH[3]:--1} ${BASH_REMATCH[4]:--1}"
          printf '%s\t%s\t%s\t%s\t%s\n' "$place" "$round" "$opening" "$side" "${line// /$'\t'}" >>"$results/runs.tsv"
        else
          printf '%s\t%s\t%s\t%s\tfailed\n' "$place" "$round" "$opening" "$side" >>"$results/runs.tsv"
        fi
        grep '^whole read' <<<"$out" | sed "s|^|$place\t$round\t$opening\t$side\t|" >>"$results/whole-reads.tsv" || true
        if [ -n "$stats_file" ] && [ -f "$stats_file.first.$opening" ]; then
          cp "$stats_file.first.$opening" "$results/tally-$place-$side-$opening.txt"
          if [ -f "$stats_file.after.$opening" ]; then
            cp "$stats_file.after.$opening" "$results/tally-$place-$side-$opening-after-paint.txt"
          fi
        fi
      done
    done
  done
  printf '%s\t%s\t%s\t%s\n' "$place" "$load_start" "$(load)" "$((SECONDS - started))" >>"$results/loads.tsv"
}

# The stand-in over MEASURE_DIR/share at LATENCY_US a request, for one place.
run_standin_place() {
  local place=$1 latency=$2 mnt="$MEASURE_DIR/mnt-standin" stats="$MEASURE_DIR/standin.stats" pid
  need_shared_tool share-standin.c
  if [ ! -x "$MEASURE_DIR/share-standin" ] || [ "$shared_tools/share-standin.c" -nt "$MEASURE_DIR/share-standin" ]; then
    pkg-config --exists fuse3 || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq fuse3 libfuse3-dev >/dev/null
    gcc -O2 -o "$MEASURE_DIR/share-standin" "$shared_tools/share-standin.c" $(pkg-config --cflags --libs fuse3)
  fi
  mkdir -p "$mnt"
  if mountpoint -q "$mnt"; then fusermount3 -u "$mnt"; fi
  # In the foreground (-f): the stand-in's tally thread does not survive fuse's daemonizing.
  PFS_MBPS=$STANDIN_MBPS PFS_LATENCY_US=$latency PFS_DIRECT=1 PFS_STATS=$stats \
    "$MEASURE_DIR/share-standin" "$MEASURE_DIR/share" "$mnt" -f -o allow_other </dev/null >/dev/null 2>&1 &
  pid=$!
  standin_mount=$mnt
  for _ in $(seq 100); do mountpoint -q "$mnt" && break; sleep 0.1; done
  mountpoint -q "$mnt" || { echo "the stand-in did not mount" >&2; exit 1; }
  run_place "$place" "$mnt" "$pid" "$stats"
  fusermount3 -u "$mnt"
  wait "$pid" 2>/dev/null || true
  standin_mount=
}

# The real shares' places, inside a network namespace of their own.
run_real_share_places() {
  need_shared_tool real-shares.sh
  ip link set lo up
  trap '"$shared_tools/real-shares.sh" down "$MEASURE_DIR"' EXIT
  DELAY_US=$WIRE_DELAY_US "$shared_tools/real-shares.sh" up "$MEASURE_DIR" >"$results/real-shares-up.log" 2>&1 ||
    { echo "real-shares.sh up failed: $(tail -3 "$results/real-shares-up.log")" >&2; exit 1; }
  for place in $PLACES; do
    case $place in
      smb-2ms) run_place "$place" "$MEASURE_DIR/smb-a/127.0.0.1/share" ;;
      sshfs-2ms) run_place "$place" "$MEASURE_DIR/ssh-a" ;;
    esac
  done
}

if [ "$inside_namespace" = 1 ]; then
  results=$RESULTS
  run_real_share_places
  exit 0
fi

[ "$(id -u)" = 0 ] || { echo "run as root: the stand-in and the real shares mount with FUSE" >&2; exit 2; }
export RESULTS="$MEASURE_DIR/results-$(date +%Y%m%d-%H%M%S)"
results=$RESULTS
mkdir -p "$results"
: >"$results/runs.tsv"; : >"$results/whole-reads.tsv"; : >"$results/loads.tsv"; : >"$results/places.txt"
standin_mount=
trap 'if [ -n "$standin_mount" ]; then fusermount3 -u "$standin_mount" 2>/dev/null; fi; true' EXIT
run_load_start=$(load)
started=$SECONDS
for side in "${sides[@]}"; do prepare_side "$side"; done
real_shares=0
for place in $PLACES; do
  case $place in
    local) run_place local "$MEASURE_DIR/share" ;;
    standin-200us) run_standin_place "$place" 200 ;;
    standin-2ms) run_standin_place "$place" 2000 ;;
    smb-2ms | sshfs-2ms) real_shares=1 ;;
    *) echo "unknown place $place" >&2; exit 2 ;;
  esac
done
# Both real-share places in one namespace, after the others (the shares are brought up once).
if [ "$real_shares" = 1 ]; then
  unshare -n -- bash "$here/$(basename "$0")" --in-namespace "$1" "$2" ||
    echo "the real shares' places did not run (see $results/real-shares-up.log)" >&2
fi

python3 - "$results" "$before_exe" "$after_exe" "$run_load_start" "$(load)" "$((SECONDS - started))" "$ROUNDS" \
  "${CPUS:-all}" <<'EOF'
import collections, statistics, sys
results, before_exe, after_exe, load_start, load_end, seconds, rounds, cpus = sys.argv[1:]
figures = collections.defaultdict(list)   # (place, opening, side) -> rows of the counted rounds
failed = collections.Counter()
order_places, order_openings = [], []
for row in open(results + "/runs.tsv", encoding="utf-8"):
    place, rnd, opening, side, *rest = row.rstrip("\n").split("\t")
    if place not in order_places: order_places.append(place)
    if opening not in order_openings: order_openings.append(opening)
    if rest == ["failed"]:
        failed[place, opening, side] += 1
        continue
    if rnd != "0":
        figures[place, opening, side].append([float(x) for x in rest])
loads = {l.split("\t")[0]: l.rstrip("\n").split("\t")[1:] for l in open(results + "/loads.tsv")}
looks = {l.split(":")[0].split()[1]: l.rstrip("\n") for l in open(results + "/places.txt")}
med = lambda rows, k: statistics.median(r[k] for r in rows)
print("first openings by their buttons, time to painted: medians of %s counted rounds after a warm-up, "
      "a fresh program run per opening, the two builds in turns" % rounds)
print("before: %s\nafter:  %s%s" % (before_exe, after_exe, "  (the same program: the ratios show the run's noise)"
                                   if before_exe == after_exe else ""))
print("processors: %s" % cpus)
print("load average %s at the start, %s at the end; %d min %d s in all" % (load_start, load_end,
      int(seconds) // 60, int(seconds) % 60))
for place in order_places:
    start, end, secs = loads.get(place, ["?", "?", "0"])
    print("\n%s (load average %s at the start, %s at the end; %s s)" % (looks.get(place, place), start, end, secs))
    tallied = any(r[5] >= 0 for (p, _, _), rows in figures.items() if p == place for r in rows)
    settles = any(r[8] >= 0 for (p, _, _), rows in figures.items() if p == place for r in rows)
    print("%-28s %-6s %8s %8s %8s %8s %7s %9s" % ("", "", "first", "(min", "max)", "cpu", "faults", "second")
          + (" %8s %9s" % ("requests", "bytes") if tallied else "")
          + (" %10s %9s" % ("settled", "read") if settles else "") + "  after/before")
    for opening in order_openings:
        medians = {}
        for side in ("before", "after"):
            rows = figures.get((place, opening, side), [])
            label = opening if side == "before" else ""
            note = " (%d runs failed)" % failed[place, opening, side] if failed[place, opening, side] else ""
            if not rows:
                print("%-28s %-6s %s" % (label, side, "no run" + note))
                continue
            firsts = [r[0] * 1e3 for r in rows]
            medians[side] = statistics.median(firsts)
            text = "%-28s %-6s %5.1f ms %8.1f %8.1f %8.1f %7.0f %6.1f ms" % (
                label, side, medians[side], min(firsts), max(firsts), med(rows, 1) * 1e3, med(rows, 6),
                med(rows, 2) * 1e3)
            if tallied:
                text += " %8.0f %9.0f" % (med(rows, 5), med(rows, 4))
            if settles:
                # The first opening until its window settled, the work left until its paint done.
                text += (" %7.1f ms %6.0f kB" % (med(rows, 9), med(rows, 8)) if all(r[8] >= 0 for r in rows)
                         else " %10s %9s" % ("-", "-"))
            if side == "after" and "before" in medians:
                text += "  %.2f" % (medians["after"] / medians["before"])
            print(text + note)
reads = collections.Counter()
for l in open(results + "/whole-reads.tsv", encoding="utf-8"):
    place, rnd, opening, side, what = l.rstrip("\n").split("\t", 4)
    reads[place, opening, side, ("warm-up: " if rnd == "0" else "") + what.split(": ", 1)[1]] += 1
if reads:
    print("\nwhole reads of a record file (runs):")
    for (place, opening, side, what), n in sorted(reads.items()):
        print("  %-13s %-27s %-6s %2d x %s" % (place, opening, side, n, what))
print("\nraw figures and the stand-in's tally by file: %s" % results)
EOF
