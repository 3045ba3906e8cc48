#!/usr/bin/env bash
# Makes the release zip and the converter's source archive for the package
# tests as the package target does, but building only what goes into the zip
# (the texts bring the converter, which is made once and then reused), so
# that the tests neither wait for nor fail on other targets, nor rebuild
# programs that other tests are running. What an earlier build or version
# left is removed first, so that the tests see only what this build makes.
#   build_package.sh <cmake> <cpack> <build tree>
set -euo pipefail
cmake=$1 cpack=$2 build=$3
rm -f "$build"/Velmora-*-win32.zip "$build"/Velmora-*-converter-source.zip
"$cmake" --build "$build" --target Velmora velmora_package_texts
cd "$build"
"$cpack" --config CPackConfig.cmake
