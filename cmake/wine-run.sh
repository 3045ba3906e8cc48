#!/usr/bin/env bash
# The cross-compiling emulator: runs a Windows program under Wine the way the
# tests expect, whoever starts it (CTest, a test script, a person). The Wine
# prefix comes from WINEPREFIX, as each test sets it (the build tree's prefix
# otherwise), made when missing at the screen setting VELMORA_EXPECTED_DPI;
# the X display is the private Xvfb named by VELMORA_DISPLAY_FILE, which the
# test fixture starts.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
use_wine_prefix "${WINEPREFIX:-$project_root/build/win32/wine-96dpi}" "${VELMORA_EXPECTED_DPI:-96}"
use_private_display "${VELMORA_DISPLAY_FILE:-$project_root/build/win32/x-display}"
exec wine "$@"
