#!/usr/bin/env bash
# Makes the release zip for the package tests as the package target does,
# but building only what goes into the zip, so that the tests neither wait
# for nor fail on other targets, nor rebuild programs that other tests are
# running. A zip of an earlier build or version is removed first, so that the
# tests see only what this build makes.
#   build_package.sh <cmake> <cpack> <build tree>
set -euo pipefail
cmake=$1 cpack=$2 build=$3
rm -f "$build"/Velmora-*-win32.zip
"$cmake" --build "$build" --target Velmora velmora_package_texts
cd "$build"
"$cpack" --config CPackConfig.cmake
