#!/usr/bin/env bash
# Converts a generated 10-second WMA, in a folder and file with Korean names and
# blanks, with a real Windows converter build under Wine, then checks the MP3.
#   real_conversion.sh <test program> <converter>
set -euo pipefail
test_program=$1
converter=$2
source "$(dirname "$0")/../../scripts/lib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/내 음악" "$work/program"
wma="$work/내 음악/시험 곡 1.wma"
mp3="$work/내 음악/시험 곡 1.mp3"
ffmpeg -nostdin -loglevel error -f lavfi -i sine=f=440:d=10 -c:a wmav2 -b:a 128k "$wma"

# The test program with this converter beside it, in a folder of its own, so
# that tests of different builds can run at once.
cp "$test_program" "$work/program/"
cp "$converter" "$work/program/ffmpeg.exe"
VELMORA_TEST_WMA=$(to_windows "$wma") "$VELMORA_WINE" "$work/program/$(basename "$test_program")"

probe() { ffprobe -v error -select_streams a:0 -show_entries "$1" -of default=nw=1:nk=1 "$mp3"; }
codec=$(probe stream=codec_name)
bit_rate=$(probe stream=bit_rate)
duration=$(probe format=duration)
echo "MP3: codec $codec, $bit_rate bit/s, $duration s"
[ "$codec" = mp3 ] || { echo "not an MP3"; exit 1; }
[ "$bit_rate" = 128000 ] || { echo "not 128 kbit/s"; exit 1; }
awk -v d="$duration" 'BEGIN { exit !(d >= 9.9 && d <= 10.2) }' || { echo "wrong duration"; exit 1; }
