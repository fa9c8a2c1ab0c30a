#!/bin/sh
# Redraws the toolbar pictures in this folder.
set -e
cd "$(dirname "$0")"
g++ -std=c++20 -fPIC make_icons.cpp -o /tmp/tovrin_make_icons $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen /tmp/tovrin_make_icons
