#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs every target for the given number of seconds (default 60), all at once, one core each.
# The corpus grows in build/fuzz/corpus/<target>, starting from fuzz/seeds/<target>; findings are
# written to build/fuzz/findings/ and the run fails when there are any.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
"$here/scripts/deps.sh"
build="$here/build/fuzz"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVRIN_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang "${launcher[@]}" >/dev/null
cmake --build "$build" --target fuzz_cup fuzz_worldfile fuzz_document

export QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1
# No fill of fresh memory and a small quarantine: twice the runs a second, the same checks.
export ASAN_OPTIONS=detect_leaks=0:max_malloc_fill_size=0:quarantine_size_mb=16
mkdir -p "$build/findings" "$build/logs"
targets=(cup worldfile document)
# Inputs of a few kilobytes reach every path of a reader and run many times faster than the
# longest seeds (a demo plan of 400 waypoints), which still run whole once.
declare -A maxlen=([cup]=6000 [worldfile]=4096 [document]=12000)
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len="${maxlen[$t]}" -rss_limit_mb=4096 -detect_leaks=0 \
    -print_final_stats=1 \
    -artifact_prefix="$build/findings/$t-" "$build/corpus/$t" "$here/fuzz/seeds/$t" \
    >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
for t in "${targets[@]}"; do
  log="$build/logs/$t.log"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 || echo "cov: ?")
  corpus=$(find "$build/corpus/$t" -type f | wc -l)
  echo "$t: $runs runs in ${seconds}s, $cov, corpus $corpus files (log: $log)"
done
if compgen -G "$build/findings/*" >/dev/null; then
  echo "Findings:"; ls -1 "$build/findings"
  status=1
fi
exit $status
