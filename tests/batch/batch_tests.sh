#!/usr/bin/env bash
# Runs the batch tests under Wine on a folder tree made here, since only the
# host can make the symbolic links it holds: a link back to the tree's top,
# which a walk that followed links would never leave, and one to a folder
# outside.
#   batch_tests.sh <test program> [gtest arguments]
set -euo pipefail
test_program=$1
shift
source "$(dirname "$0")/../../scripts/lib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree="$work/Music"
mkdir -p "$tree/Album 10" "$tree/Album 2/CD 1" "$work/elsewhere"
touch "$tree/Album 2/10 Track.wma" "$tree/Album 2/9 Track.WMA" "$tree/Album 2/cover.jpg" \
    "$tree/Album 2/CD 1/1 First.wma" "$tree/Album 10/Song.Wma" "$tree/notes.txt" \
    "$tree/Loose.wma" "$work/elsewhere/Far.wma"
ln -s "$tree" "$tree/Album 2/back to the top"
ln -s "$work/elsewhere" "$tree/elsewhere"

VELMORA_TREE=$(to_windows "$tree") "$VELMORA_WINE" "$test_program" "$@"
