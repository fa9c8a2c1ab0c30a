#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them; not part of the tests (CI never runs it).
# Every heavy path is timed beside a reference measured in the same run (a reference tool,
# or memcpy/memset of as many bytes), and each row shows ours, the reference, their ratio
# and the goal. Memory is measured in a fresh process: the peak against the decoded chart,
# and what each waypoint of an import adds (import_bench) against 2 KB. The last line says
# how many goals were met; the exit status is non-zero when a goal is missed or a benchmark
# fails.
#
#   scripts/bench.sh [--quick]    --quick: a smaller chart and 5,000 waypoints, for a fast look
#                                 (goals as usual)
#
# The first run generates the test chart and the waypoint file under bench/data (ignored by
# git). Timings move with whatever else the machine is doing: compare runs on a quiet machine.
# To compare the canvas rows with an older commit's in one run, see scripts/bench_against.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
# The reference tools measured beside our paths.
if ! command -v vips >/dev/null || ! command -v djpeg >/dev/null; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends libvips-tools libjpeg-turbo-progs >/dev/null
fi
build="$here/build/bench"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVRIN_BENCH=ON -DTOVRIN_TESTS=OFF >/dev/null
cmake --build "$build"

echo
echo "Tovrin benchmarks, $(date '+%Y-%m-%d %H:%M')"
echo "  commit:    $(git -C "$here" describe --always --dirty 2>/dev/null || echo unknown)"
echo "  processor: $(lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -1), $(nproc) cores"
echo "  load:      $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min) before the first run"
echo "  huge pages on request: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown)"

goals="$(mktemp)"
trap 'rm -f "$goals"' EXIT
export TOVRIN_BENCH_GOALS="$goals"
failed=()
for b in "$build"/bench/*_bench; do
  if ! QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$b" "$@"; then
    failed+=("$(basename "$b")")
  fi
done

met=$(grep -c '^ok' "$goals" || true)
total=$(wc -l < "$goals")
echo
if [ "$met" -ne "$total" ]; then
  echo "Missed:"
  grep '^MISSED' "$goals" | cut -f2- | sed 's/^/  /; s/\t/  ratio /; s/\t/  goal /'
fi
if [ ${#failed[@]} -gt 0 ]; then echo "Failed to run: ${failed[*]}"; fi
echo "$met of $total goals met"
[ "$met" -eq "$total" ] && [ "$total" -gt 0 ] && [ ${#failed[@]} -eq 0 ]
