#!/usr/bin/env bash
# Builds Velmora.exe and starts it under Wine, with the converter the release
# ships beside it, in the Korean code page. Uses the current X display, or a private
# Xvfb when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
source scripts/lib.sh
build_windows >/dev/null
ln -sf "$(shipped_converter)" build/win32/bin/ffmpeg.exe
use_wine_prefix build/wine-run
use_display
echo "Velmora.exe is running on display $DISPLAY (close its window to end)."
LANG=ko_KR.UTF-8 wine build/win32/bin/Velmora.exe
