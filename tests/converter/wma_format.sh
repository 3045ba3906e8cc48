#!/usr/bin/env bash
# Converts one WMA file of a format Debian's encoder cannot write with a real
# Windows converter build under Wine, in a folder with a Korean name. With a
# build that has the decoder, the MP3 must be whole: checked with ffprobe
# against the input's own duration. With one that lacks it, the conversion
# must fail and leave no MP3.
#   wma_format.sh <test program> <converter> <wma> <codec> whole|refused
set -euo pipefail
test_program=$1 converter=$2 fixture=$3 codec=$4 expected=$5
source "$(dirname "$0")/../../scripts/lib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/내 음악" "$work/program"
wma="$work/내 음악/$(basename "$fixture")"
mp3="${wma%.wma}.mp3"
cp "$fixture" "$wma"
cp "$test_program" "$work/program/"
cp "$converter" "$work/program/ffmpeg.exe"

case "$expected" in
    whole) filter=WmaFormat.ConvertsWholeWithABuildThatHasTheDecoder ;;
    refused) filter=WmaFormat.FailsWithoutAnMp3WithABuildThatLacksTheDecoder ;;
    *) echo "expected: whole or refused, not $expected"; exit 2 ;;
esac
VELMORA_TEST_WMA=$(to_windows "$wma") VELMORA_TEST_CODEC=$codec \
    "$VELMORA_WINE" "$work/program/$(basename "$test_program")" --gtest_filter="$filter"

[ "$expected" = whole ] || exit 0
probe() { ffprobe -v error -select_streams a:0 -show_entries "$1" -of default=nw=1:nk=1 "$2"; }
[ "$(probe stream=codec_name "$wma")" = "$codec" ] || { echo "the fixture is not $codec"; exit 1; }
codec_out=$(probe stream=codec_name "$mp3") bit_rate=$(probe stream=bit_rate "$mp3")
duration=$(probe format=duration "$mp3") input_duration=$(probe format=duration "$wma")
echo "MP3 of $codec: codec $codec_out, $bit_rate bit/s, $duration s (input $input_duration s)"
[ "$codec_out" = mp3 ] || { echo "not an MP3"; exit 1; }
[ "$bit_rate" = 128000 ] || { echo "not 128 kbit/s"; exit 1; }
# The encoder adds its delay and fills the last frames: a few hundredths of a
# second more, never less.
awk -v d="$duration" -v i="$input_duration" 'BEGIN { exit !(d >= i - 0.03 && d <= i + 0.15) }' ||
    { echo "the MP3 is not as long as the input"; exit 1; }
