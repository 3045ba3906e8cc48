#!/usr/bin/env bash
# Makes the release zip as a person does, with the package target, for the
# package tests. A zip of an earlier build or version is removed first, so
# that the tests see only what this build makes.
#   build_package.sh <build tree>
set -euo pipefail
build=$1
rm -f "$build"/Velmora-*-win32.zip
cmake --build "$build" --target package
