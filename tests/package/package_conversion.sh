#!/usr/bin/env bash
# Unpacks the release zip into a fresh folder, as a user does, converts a
# generated 10-second WMA in a folder with a Korean name through the unpacked
# Velmora.exe's window, and checks the MP3 with ffprobe.
#   package_conversion.sh <zip> <test program>
set -euo pipefail
zip=$1 test_program=$2
source "$(dirname "$0")/../../scripts/lib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/Program Files" "$work/내 음악"
(cd "$work/Program Files" && cmake -E tar xf "$zip")
folders=("$work/Program Files"/*/)
[ ${#folders[@]} = 1 ] || { echo "the zip unpacks to ${#folders[@]} folders"; exit 1; }
wma="$work/내 음악/시험 곡 1.wma"
mp3="${wma%.wma}.mp3"
ffmpeg -nostdin -loglevel error -f lavfi -i sine=f=440:d=10 -c:a wmav2 -b:a 128k "$wma"

# Wine adds WINEPATH to the programs' PATH: the converter must be the one
# that came in the zip.
unset WINEPATH
VELMORA_PACKAGE_FOLDER=$(to_windows "${folders[0]%/}") VELMORA_PACKAGE_WMA=$(to_windows "$wma") \
    "$VELMORA_WINE" "$test_program"

probe() { ffprobe -v error -select_streams a:0 -show_entries "$1" -of default=nw=1:nk=1 "$mp3"; }
codec=$(probe stream=codec_name) bit_rate=$(probe stream=bit_rate) duration=$(probe format=duration)
echo "MP3 made by the unpacked package: codec $codec, $bit_rate bit/s, $duration s"
[ "$codec" = mp3 ] || { echo "not an MP3"; exit 1; }
[ "$bit_rate" = 128000 ] || { echo "not 128 kbit/s"; exit 1; }
awk -v d="$duration" 'BEGIN { exit !(d >= 9.9 && d <= 10.2) }' || { echo "wrong duration"; exit 1; }
