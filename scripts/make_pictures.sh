#!/usr/bin/env bash
# Builds every picture maker of tools/ and draws again every picture they make: the toolbar,
# the parameters palette, the pickers and the waypoint icons of resources/, and the
# application icon of packaging/icons. Given a folder, it draws into that folder's
# resources/ and packaging/icons instead of this checkout's (the pictures check does so and
# compares). The two logos of resources/ are drawings of their own: no maker draws them.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
root="${1:-$here}"
bin="$(mktemp -d)"
trap 'rm -rf "$bin"' EXIT
read -r -a qt <<<"$(pkg-config --cflags --libs Qt6Gui)"
export QT_QPA_PLATFORM=offscreen

# Each maker and the folder it draws into.
makers=(
  "make_toolbar_icons resources/toolbar"
  "make_palette resources/palette"
  "make_pickers resources/pickers"
  "make_waypoint_icons resources/icons"
  "make_app_icon packaging/icons"
)
pids=()
for m in "${makers[@]}"; do
  set -- $m
  "${CXX:-c++}" -std=c++20 -fPIC "$here/tools/$1.cpp" -o "$bin/$1" "${qt[@]}" &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done
for m in "${makers[@]}"; do
  set -- $m
  mkdir -p "$root/$2"
  "$bin/$1" "$root/$2"
done
