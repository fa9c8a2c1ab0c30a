#!/usr/bin/env bash
# The canvas benchmark of an older commit against ours, in one run; not part of the tests (CI
# never runs it). Builds that commit's canvas_bench in Release in a worktree under
# build/compare/<commit>, ours in build/bench (as scripts/bench.sh does), then runs the two in
# pairs, taking turns at going first, so that whatever else the machine does falls on both.
# Prints each timed row's median for the old and for ours, the median of the pairs' ratios
# (ours / old) and in how many pairs ours was slower; the exit status is non-zero when a zoom
# step or a recomposition is more than 5 % slower than the old commit's.
#
#   scripts/bench_against.sh <commit> [pairs] [canvas_bench arguments...]
#   e.g. scripts/bench_against.sh cb86279 8
#        scripts/bench_against.sh cb86279 6 --quick
#
# pairs defaults to 6. Run it on a quiet machine, or run it twice, once quiet and once under
# load, and compare; each run's output stays in build/compare/runs. Remove the old commit's
# worktree with `git worktree remove build/compare/<commit>`.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
[ $# -ge 1 ] || { sed -n '2,16p' "$0"; exit 2; }
commit="$(git -C "$here" rev-parse --short "$1^{commit}")"
pairs="${2:-6}"
shift $(( $# >= 2 ? 2 : 1 ))
"$here/scripts/deps.sh"

configure() {  # source dir, build dir
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVRIN_BENCH=ON -DTOVRIN_TESTS=OFF \
    $(command -v ccache >/dev/null && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache) >/dev/null
  cmake --build "$2" --target canvas_bench -j "$(( $(nproc) > 6 ? 6 : $(nproc) ))"
}
old="$here/build/compare/$commit"
if [ ! -d "$old" ]; then
  git -C "$here" worktree prune
  git -C "$here" worktree add --detach "$old" "$commit" >/dev/null
fi
# Both read the same generated chart.
mkdir -p "$here/bench/data"
[ -e "$old/bench/data" ] || ln -s "$here/bench/data" "$old/bench/data"
configure "$old" "$old/build"
configure "$here" "$here/build/bench"

out="$here/build/compare/runs"  # each run's output, kept until the next comparison
rm -rf "$out" && mkdir -p "$out"
unset TOVRIN_BENCH_GOALS
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
run() {  # old|new, pair number
  local bin="$here/build/bench/bench/canvas_bench"
  [ "$1" = old ] && bin="$old/build/bench/canvas_bench"
  "$bin" "${@:3}" > "$out/$1.$2" 2>&1 || { echo "canvas_bench ($1) failed:"; tail -5 "$out/$1.$2"; exit 1; }
}
echo
echo "canvas_bench, $commit (old) against $(git -C "$here" describe --always --dirty) (ours), $pairs pairs"
echo "  load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((i = 1; i <= pairs; i++)); do
  if ((i % 2)); then run old "$i" "$@"; run new "$i" "$@"; else run new "$i" "$@"; run old "$i" "$@"; fi
  echo "  pair $i done, load $(cut -d' ' -f1 /proc/loadavg)"
done

# Each row's time (the "ours ms" column) from every run; each pair's ratio, and their median. The
# zoom steps and recompositions are to stay within 5 % of the old commit's, or be faster.
awk -v pairs="$pairs" -v commit="$commit" '
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  FNR == 1 { name = FILENAME; sub(/.*\//, "", name); split(name, w, "."); side = w[1]; pair = w[2]; section = "" }
  /^Load the chart/ { section = "load " } /^One zoom step/ { section = "zoom " }
  /^Recompose after/ { section = "recompose " } /^One scroll paint/ { section = "scroll " }
  /^Peak resident/ { section = "" }
  section != "" && /^ *[^ ].*[^ ]  +[0-9.]+   / {
    line = $0; sub(/^ +/, "", line); sub(/^for information: /, "", line)
    if (line ~ /^beside it/) next
    split(line, parts, /  +/)
    row = section parts[1]
    if (!(row in seen)) { seen[row] = 1; order[++rows] = row }
    t[row, side, pair] = parts[2] + 0
  }
  END {
    printf "\n%-34s %9s %9s %6s %7s\n", "row", "old ms", "ours ms", "ratio", "slower"
    for (r = 1; r <= rows; r++) {
      row = order[r]; n = 0; slower = 0
      for (p = 1; p <= pairs; p++) {
        if (!((row, "old", p) in t) || !((row, "new", p) in t)) continue
        n++; o[n] = t[row, "old", p]; m[n] = t[row, "new", p]; q[n] = m[n] / o[n]; if (m[n] > o[n]) slower++
      }
      if (!n) continue
      ratio = median(q, n)
      watched = row ~ /^(zoom|recompose) /
      if (watched) { total++; if (ratio <= 1.05) kept++ }
      note = watched && ratio > 1.05 ? "  more than 5 % slower" : ""
      printf "%-34s %9.2f %9.2f %6.2f %4d/%d%s\n", row, median(o, n), median(m, n), ratio, slower, n, note
    }
    printf "\n%d of %d zoom and recomposition rows within 5 %% of %s, or faster\n", kept, total, commit
    exit kept != total
  }' "$out"/old.* "$out"/new.* || status=$?
echo "  load after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit "${status:-0}"
