#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them. The first run generates the test chart
# under bench/data (ignored by git). Pass --quick for a smaller chart.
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
for b in "$build"/bench/*_bench; do
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$b" "$@"
done
