#!/bin/sh
# Redraws the parameters palette's pictures in this folder.
set -e
cd "$(dirname "$0")"
g++ -std=c++20 -fPIC make_palette.cpp -o /tmp/tovrin_make_palette $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen /tmp/tovrin_make_palette
