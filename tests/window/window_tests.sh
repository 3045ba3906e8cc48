#!/usr/bin/env bash
# Runs the window tests: makes the WMA files the real conversions use, runs
# the test program under Wine, then checks the MP3 of the main conversion
# with ffprobe. Arguments: the test program, then gtest arguments. The
# converter build comes from VELMORA_WINDOWS_CONVERTER.
set -euo pipefail
test_program=$1
shift
source "$(dirname "$0")/../../scripts/lib.sh"

work=$(mktemp -d)
# A drive of its own for the test of a program at a drive's root: a free
# letter of the prefix linked to a folder, as Wine maps drives.
mkdir "$work/drive"
for letter in m n o p q r s t u v w x y; do
    [ -e "$WINEPREFIX/dosdevices/$letter:" ] || break
done
ln -s "$work/drive" "$WINEPREFIX/dosdevices/$letter:"
trap 'rm -f "$WINEPREFIX/dosdevices/$letter:"; rm -rf "$work"' EXIT
export VELMORA_E2E_DRIVE="${letter^^}:"
mkdir "$work/한국 음악"
wma="$work/한국 음악/내 노래 1.wma"
ffmpeg -nostdin -loglevel error -f lavfi -i sine=f=440:d=30 -c:a wmav2 -b:a 128k "$wma"
ffmpeg -nostdin -loglevel error -f lavfi -i sine=f=440:d=180 -c:a wmav2 -b:a 128k "$work/three-minutes.wma"

export VELMORA_E2E_WMA VELMORA_E2E_LONG_WMA VELMORA_E2E_COVER_WMA VELMORA_WINDOWS_CONVERTER
VELMORA_E2E_WMA=$(to_windows "$wma")
VELMORA_E2E_LONG_WMA=$(to_windows "$work/three-minutes.wma")
VELMORA_E2E_COVER_WMA=$(to_windows "$project_root/tests/fixtures/cover-art-10s.wma")
VELMORA_WINDOWS_CONVERTER=$(to_windows "$VELMORA_WINDOWS_CONVERTER")
"$VELMORA_WINE" "$test_program" "$@"

mp3="${wma%.wma}.mp3"
if [ -f "$mp3" ]; then
    probe() { ffprobe -v error -select_streams a:0 -show_entries "$1" -of default=nw=1:nk=1 "$mp3"; }
    codec=$(probe stream=codec_name) bit_rate=$(probe stream=bit_rate) duration=$(probe format=duration)
    echo "MP3 made through the window: codec $codec, $bit_rate bit/s, $duration s"
    [ "$codec" = mp3 ] && [ "$bit_rate" = 128000 ] &&
        awk -v d="$duration" 'BEGIN { exit !(d >= 29.9 && d <= 30.2) }' || { echo "wrong MP3"; exit 1; }
elif [[ " $* " != *" --gtest_filter="* ]]; then
    echo "no MP3 beside the chosen file"
    exit 1
fi
