#!/usr/bin/env bash
# Builds Tovrin with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test; then
# builds it as users do, without them, with the tests of what the sanitizers keep from being
# seen (the program's start among them; tests/CMakeLists.txt lists them) and runs those; then
# builds the fuzz targets with clang and runs each for a few seconds from its seeds.
# Needs no display: the tests use Qt's offscreen platform.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
build="$here/build/asan"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVRIN_SANITIZE=ON >/dev/null
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1
(cd "$build" && ctest --output-on-failure -j "$(nproc)")

plain="$here/build/plain"
cmake -S "$here" -B "$plain" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVRIN_TESTS_WITHOUT_SANITIZERS=ON >/dev/null
cmake --build "$plain"
(cd "$plain" && ctest --output-on-failure -j "$(nproc)")

fuzz="$here/build/fuzz"
cmake -S "$here" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVRIN_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
cmake --build "$fuzz"
(cd "$fuzz" && ctest --output-on-failure -j 3)
