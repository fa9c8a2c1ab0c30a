#!/usr/bin/env bash
# Builds Tovrin (Release) and starts it. A document path given here is handed
# to the program as if the desktop had opened it; with none, the demo plan opens.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
cmake -S "$here" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVRIN_TESTS=OFF >/dev/null
cmake --build "$here/build/release" --target tovrin
# The chart picker opens in "maps" beside the program: keep that copy up to date.
mkdir -p "$here/build/release/src/maps"
cp -u "$here"/maps/* "$here/build/release/src/maps/"
doc=("$@")
if [ ${#doc[@]} -eq 0 ] && [ -f "$here/build/release/src/maps/Monterey_Bay_demo.tvr" ]; then
  doc=("$here/build/release/src/maps/Monterey_Bay_demo.tvr")
fi
exec "$here/build/release/src/tovrin" "${doc[@]}"
