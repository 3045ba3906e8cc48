#!/usr/bin/env bash
# Builds everything and runs every test: the logic on the host (with sanitizers
# and a bounded fuzzing run), then the Windows programs under Wine, each test
# in the Wine prefix and on the private X display that CTest gives it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
source scripts/lib.sh

build_native
(cd build/native && ctest --output-on-failure)

build_windows
(cd build/win32 && ctest --output-on-failure -j 4 --timeout 600)
