#!/usr/bin/env bash
# Runs the window tests: makes the WMA that the real conversion uses (in a
# folder and file with Korean names and blanks), runs the test program under
# Wine, then checks the MP3 with ffprobe. Arguments: the test program, the
# Windows converter, and gtest arguments. With VELMORA_EXPECTED_DPI other than
# 96 the tests run in a Wine prefix of that screen setting, made when missing.
set -euo pipefail
test_program=$1
converter=$2
shift 2

source "$(dirname "$0")/../../scripts/lib.sh"
dpi=${VELMORA_EXPECTED_DPI:-96}
if [ "$dpi" != 96 ]; then
    use_wine_prefix "$(dirname "$test_program")/wine-${dpi}dpi" "$dpi"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/한국 음악"
wma="$work/한국 음악/내 노래 1.wma"
ffmpeg -nostdin -loglevel error -f lavfi -i sine=f=440:d=30 -c:a wmav2 -b:a 128k "$wma"

export VELMORA_E2E_WMA VELMORA_WINDOWS_CONVERTER
VELMORA_E2E_WMA=$(to_windows "$wma")
VELMORA_WINDOWS_CONVERTER=$(to_windows "$converter")
wine "$test_program" "$@"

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
