#!/usr/bin/env bash
# Runs the batch tests under Wine on folder trees made here, since only the
# host can make what they hold: symbolic links (one back to the tree's top,
# which a walk that followed links would never leave, and one to a folder
# outside), a chain of folders deeper than a path Linux opens, whose last
# folder Wine cannot list, and, when it may mount them, a disk that is nearly
# full and one that cannot be written.
#   batch_tests.sh <test program> [gtest arguments]
set -euo pipefail
test_program=$1
shift
source "$(dirname "$0")/../../scripts/lib.sh"

work=$(mktemp -d)
mounted=()
unmount_all() {
    for folder in "${mounted[@]}"; do umount "$folder" 2>/dev/null || true; done
    rm -rf "$work"
}
trap unmount_all EXIT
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

# A disk that is nearly full and a medium that cannot be written (a CD, a
# read-only share): small file systems of their own, where the system lets
# this run mount them (as root); the tests that need them are skipped else.
small="$work/small disk" read_only="$work/read-only disk"
mkdir -p "$small" "$read_only"
small_folder="" read_only_folder=""
if mount -t tmpfs -o size=256k velmora-small "$small" 2>/dev/null; then
    mounted+=("$small")
    small_folder=$(to_windows "$small")
fi
if mount -t tmpfs -o size=256k velmora-read-only "$read_only" 2>/dev/null; then
    mounted+=("$read_only")
    # An input that starts as a WMA (an ASF header object holding nothing),
    # then the fake converter's steps; one beside an old MP3.
    for name in alone beside; do
        printf '\x30\x26\xb2\x75\x8e\x66\xcf\x11\xa6\xd9\x00\xaa\x00\x62\xce\x6c\x1e\0\0\0\0\0\0\0\0\0\0\0\x01\x02\n' \
            >"$read_only/$name.wma"
        printf 'pidfile %s\ntouch\nmp3 1\n' "$(to_windows "$work")\\read-only.pid" >>"$read_only/$name.wma"
    done
    printf 'the old MP3' >"$read_only/beside.mp3"
    mount -o remount,ro "$read_only" && read_only_folder=$(to_windows "$read_only")
fi

VELMORA_TREE=$(to_windows "$tree") VELMORA_DEEP_TREE=$(to_windows "$deep") \
    VELMORA_SMALL_DISK="$small_folder" VELMORA_READ_ONLY_DISK="$read_only_folder" \
    VELMORA_READ_ONLY_PID="$(to_windows "$work")\\read-only.pid" \
    "$VELMORA_WINE" "$test_program" "$@"
