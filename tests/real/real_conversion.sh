#!/usr/bin/env bash
# Converts a generated 10-second WMA, in a folder and file with Korean names and
# blanks, with the real Windows converter under Wine, then checks the MP3.
set -euo pipefail
test_program=$1
converter=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/내 음악"
wma="$work/내 음악/시험 곡 1.wma"
mp3="$work/내 음악/시험 곡 1.mp3"
ffmpeg -nostdin -loglevel error -f lavfi -i sine=f=440:d=10 -c:a wmav2 -b:a 128k "$wma"

ln -sf "$converter" "$(dirname "$test_program")/ffmpeg.exe"
windows_path="Z:${wma//\//\\}"
VELMORA_TEST_WMA="$windows_path" LANG=ko_KR.UTF-8 wine "$test_program"

probe() { ffprobe -v error -select_streams a:0 -show_entries "$1" -of default=nw=1:nk=1 "$mp3"; }
codec=$(probe stream=codec_name)
bit_rate=$(probe stream=bit_rate)
duration=$(probe format=duration)
echo "MP3: codec $codec, $bit_rate bit/s, $duration s"
[ "$codec" = mp3 ] || { echo "not an MP3"; exit 1; }
[ "$bit_rate" = 128000 ] || { echo "not 128 kbit/s"; exit 1; }
awk -v d="$duration" 'BEGIN { exit !(d >= 9.9 && d <= 10.2) }' || { echo "wrong duration"; exit 1; }
