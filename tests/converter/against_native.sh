#!/usr/bin/env bash
# The shipped converter's MP3 against the one Debian's native ffmpeg (with the
# same LAME) makes of the same WMA with the same arguments: as long, as many
# bytes of audio, and its decoded samples no further from the native ones
# than those of the converter compiled for x87 floating point were.
#   against_native.sh <converter>
set -euo pipefail
converter=$1
source "$(dirname "$0")/../../scripts/lib.sh"

# The RMS of the difference the x87 build's MP3 had from the native one on
# this fixture (measured 2026-12-26 with FFmpeg 9.0.2 and LAME 3.100 against
# Debian 12's ffmpeg 5.1.9): LAME takes some of its decisions (block types,
# the bit reservoir) a little differently when its arithmetic rounds
# differently, and the x87 build did so more often; the SSE2 build measured
# -86.4 dB here.
x87_difference_db=-84.17

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Three minutes of music-like stereo, the same every time: a tone on each
# channel mixed with pink noise of a fixed seed.
ffmpeg -nostdin -loglevel error -filter_complex \
    "sine=f=440:d=180[l];sine=f=554:d=180[r];[l][r]amerge=inputs=2[tones];anoisesrc=d=180:c=pink:a=0.2:seed=3[noise];[tones][noise]amix=inputs=2,aformat=channel_layouts=stereo" \
    -c:a wmav2 -b:a 128k "$work/music.wma"
# Velmora's arguments.
arguments=(-vn -id3v2_version 0 -threads 1 -ab 128k -y -f mp3)
cp "$converter" "$work/ffmpeg.exe"
"$VELMORA_WINE" "$work/ffmpeg.exe" -nostdin -loglevel error -i "$(to_windows "$work/music.wma")" \
    "${arguments[@]}" "$(to_windows "$work/shipped.mp3")"
ffmpeg -nostdin -loglevel error -i "$work/music.wma" "${arguments[@]}" "$work/native.mp3"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The bytes after the ID3v2 tag, whose encoder name differs in length from
# one FFmpeg version to another.
audio_bytes() {
    local size
    size=$(head -c 10 "$1" | od -An -v -tu1 | awk '{ print $10 + 128 * ($9 + 128 * ($8 + 128 * $7)) + 10 }')
    echo $(($(stat -c %s "$1") - size))
}
duration() { ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 "$1"; }
shipped_bytes=$(audio_bytes "$work/shipped.mp3") native_bytes=$(audio_bytes "$work/native.mp3")
shipped_duration=$(duration "$work/shipped.mp3") native_duration=$(duration "$work/native.mp3")
echo "audio: $shipped_bytes bytes, $shipped_duration s; native: $native_bytes bytes, $native_duration s"
[ "$shipped_bytes" = "$native_bytes" ] || fail "the MP3's audio is $shipped_bytes bytes, the native one's $native_bytes"
[ "$shipped_duration" = "$native_duration" ] ||
    fail "the MP3 lasts $shipped_duration s, the native one $native_duration s"

# Both decoded by Debian's ffmpeg, one subtracted from the other channel by
# channel.
difference_db=$(ffmpeg -nostdin -hide_banner -i "$work/native.mp3" -i "$work/shipped.mp3" -filter_complex \
    "[0:a][1:a]amerge=inputs=2,pan=stereo|c0=c0-c2|c1=c1-c3,astats=measure_overall=RMS_level:measure_perchannel=none" \
    -f null - 2>&1 | sed -n 's/.*RMS level dB: //p')
echo "RMS of the difference from the native MP3: $difference_db dB (the x87 build: $x87_difference_db dB)"
awk -v d="$difference_db" -v limit="$x87_difference_db" 'BEGIN { exit !(d == "-inf" || (d != "" && d <= limit)) }' ||
    fail "the decoded MP3 differs from the native one by $difference_db dB, more than the x87 build's $x87_difference_db dB"

[ "$failures" = 0 ]
