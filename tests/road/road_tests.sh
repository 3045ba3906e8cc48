#!/usr/bin/env bash
# Runs the tests of one file's road under Wine with, where this run may mount
# them (as root), a disk that is nearly full and a medium that cannot be
# written (the tests that need them are skipped else), with links at this
# program's names, which only the host can make, and a file made before the
# test program started.
#   road_tests.sh <test program> [gtest arguments]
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

# A disk that is nearly full and a medium that cannot be written (a CD, a
# read-only share): small file systems of their own.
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

# Symbolic links named as the files a killed run leaves: one of a run whose
# process no longer runs (no process has that id), a marker and an old MP3 of
# the earlier way, each leading to a file of the user's elsewhere, and one of
# a run leading to a folder.
links="$work/linked leftovers" targets="$work/link targets"
mkdir -p "$links" "$targets/folder"
printf "the user's song" >"$targets/song.mp3"
printf "the user's old MP3" >"$targets/old.mp3"
: >"$targets/empty"
ln -s "$targets/song.mp3" "$links/~velmora-4000000000-0123456789abcdef.tmp"
ln -s "$targets/empty" "$links/~velmora-0123456789abcdef.none"
ln -s "$targets/old.mp3" "$links/~velmora-fedcba9876543210.mp3"
ln -s "$targets/folder" "$links/~velmora-4000000000-fedcba9876543210.tmp"

# A file made before the test program starts: once the test names it as its
# own process's, it is a file of an earlier process of that id.
mkdir "$work/older"
printf 'fragment' >"$work/older/made before the tests"
sleep 0.1

VELMORA_SMALL_DISK="$small_folder" VELMORA_READ_ONLY_DISK="$read_only_folder" \
    VELMORA_READ_ONLY_PID="$(to_windows "$work")\\read-only.pid" \
    VELMORA_LINKED_LEFTOVERS="$(to_windows "$links")" VELMORA_LINK_TARGETS="$(to_windows "$targets")" \
    VELMORA_OLDER_FOLDER="$(to_windows "$work/older")" \
    "$VELMORA_WINE" "$test_program" "$@"
