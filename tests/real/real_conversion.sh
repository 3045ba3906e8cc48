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
# An album converted as one batch, each file of its own length.
album="$work/내 음악/앨범"
mkdir "$album"
lengths=(3 5 8 12)
for i in "${!lengths[@]}"; do
    ffmpeg -nostdin -loglevel error -f lavfi -i "sine=f=$((300 + 100 * i)):d=${lengths[$i]}" \
        -c:a wmav2 -b:a 128k "$album/$((i + 1)) 곡.wma"
done

# The test program with this converter beside it, in a folder of its own, so
# that tests of different builds can run at once.
cp "$test_program" "$work/program/"
cp "$converter" "$work/program/ffmpeg.exe"
VELMORA_TEST_WMA=$(to_windows "$wma") VELMORA_TEST_BATCH=$(to_windows "$album") \
    "$VELMORA_WINE" "$work/program/$(basename "$test_program")"

# Each MP3: an MP3 stream at 128 kbit/s, as long as its input.
check_mp3() {
    local mp3=$1 length=$2
    probe() { ffprobe -v error -select_streams a:0 -show_entries "$1" -of default=nw=1:nk=1 "$mp3"; }
    local codec bit_rate duration
    codec=$(probe stream=codec_name)
    bit_rate=$(probe stream=bit_rate)
    duration=$(probe format=duration)
    echo "$(basename "$mp3"): codec $codec, $bit_rate bit/s, $duration s"
    [ "$codec" = mp3 ] || { echo "not an MP3"; exit 1; }
    [ "$bit_rate" = 128000 ] || { echo "not 128 kbit/s"; exit 1; }
    awk -v d="$duration" -v l="$length" 'BEGIN { exit !(d >= l - 0.1 && d <= l + 0.2) }' ||
        { echo "wrong duration"; exit 1; }
}
check_mp3 "$mp3" 10
for i in "${!lengths[@]}"; do
    check_mp3 "$album/$((i + 1)) 곡.mp3" "${lengths[$i]}"
done
