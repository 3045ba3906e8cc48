#!/usr/bin/env bash
# Runs the tests of collecting inputs under Wine on folder trees made here,
# since only the host can make what they hold: symbolic links (one back to
# the tree's top, which a walk that followed links would never leave, and one
# to a folder outside), and a chain of folders deeper than a path Linux opens,
# whose last folder Wine cannot list; and a drive whose root is empty.
#   inputs_tests.sh <test program> [gtest arguments]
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

deep="$work/Deep"
mkdir "$deep"
touch "$deep/Top.wma"
(
    cd "$deep"
    level=$(printf 'd%.0s' $(seq 200))
    length=${#deep}
    while [ "$length" -le 4300 ]; do
        mkdir "$level" && cd "$level"
        length=$((length + 1 + ${#level}))
    done
    touch Lost.wma
)

# An empty drive: a free letter of the prefix linked to an empty folder, as
# Wine maps drives (taken with ln, which fails on a letter another test took).
use_wine_prefix "${WINEPREFIX:-$project_root/build/win32/wine-96dpi}" "${VELMORA_EXPECTED_DPI:-96}"
mkdir "$work/empty drive"
drive=""
for letter in l k j i h g; do
    if ln -s "$work/empty drive" "$WINEPREFIX/dosdevices/$letter:" 2>/dev/null; then
        drive=$letter
        break
    fi
done
[ -n "$drive" ] || { echo "no free drive letter in $WINEPREFIX" >&2; exit 1; }
trap 'rm -f "$WINEPREFIX/dosdevices/$drive:"; rm -rf "$work"' EXIT

VELMORA_TREE=$(to_windows "$tree") VELMORA_DEEP_TREE=$(to_windows "$deep") \
    VELMORA_EMPTY_DRIVE="${drive^^}:\\" "$VELMORA_WINE" "$test_program" "$@"
