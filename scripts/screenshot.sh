#!/usr/bin/env bash
# Takes docs/velmora.png: the real program under Xvfb, converting a generated
# 3-minute WMA with the real converter, caught mid-way. Needs xdotool and
# ImageMagick besides what scripts/setup.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >/dev/null
command -v xdotool >/dev/null && command -v import >/dev/null ||
    { echo "install xdotool and imagemagick first" >&2; exit 1; }
source scripts/lib.sh
build_windows >/dev/null
ln -sf "$(shipped_converter)" build/win32/bin/ffmpeg.exe
use_wine_prefix build/wine-run
unset DISPLAY
use_display

work=$(mktemp -d)
mkdir "$work/음악"
ffmpeg -nostdin -loglevel error -f lavfi -i sine=f=440:d=600 -c:a wmav2 -b:a 128k "$work/음악/노래.wma"
LANG=ko_KR.UTF-8 wine build/win32/bin/Velmora.exe &
sleep 4
# The button "열 기" sits at 237,12 (75x25) in the window at 480,319.
xdotool mousemove 760 355 click 1
sleep 2
xdotool type --delay 20 "$(to_windows "$work/음악/노래.wma")"
xdotool key Return
sleep 6
import -window root -crop 360x110+470+310 docs/velmora.png
wineserver -k
rm -rf "$work"
echo "docs/velmora.png"
