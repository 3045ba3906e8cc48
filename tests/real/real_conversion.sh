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
# One more, tagged as a media player tags it: the year as WM/Year, which no
# converter build maps to the MP3's year itself, and a JPEG cover picture.
ffmpeg -nostdin -loglevel error -f lavfi -i color=c=orange:s=64x64:d=1 -frames:v 1 -f image2 \
    "$work/cover.jpg"
ffmpeg -nostdin -loglevel error -f lavfi -i sine=f=880:d=4 -metadata title=제목 \
    -metadata artist=음악가 -metadata album=앨범 -metadata album_artist=앨범음악가 -metadata track=7 \
    -metadata genre=가요 -c:a wmav2 -b:a 128k "$work/untagged.wma"
python3 "$(dirname "$0")/../fixtures/add_cover_art.py" "$work/untagged.wma" "$work/cover.jpg" \
    "$album/5 태그.wma" 2004
# A download one byte short of what its header declares, and a file with
# 2,000 bytes zeroed in its middle, each converted alone.
damaged="$work/손상"
mkdir "$damaged"
ffmpeg -nostdin -loglevel error -f lavfi -i sine=f=440:d=10 -c:a wmav2 -b:a 128k "$damaged/짧은.wma"
truncate -s -1 "$damaged/짧은.wma"
ffmpeg -nostdin -loglevel error -f lavfi -i sine=f=440:d=2 -c:a wmav2 -b:a 128k "$damaged/손상된.wma"
dd if=/dev/zero of="$damaged/손상된.wma" bs=1 seek=12000 count=2000 conv=notrunc status=none
# Two audio streams, as a multi-bit-rate WMA has, and a real video stream
# beside the audio.
ffmpeg -nostdin -loglevel error -f lavfi -i sine=f=440:d=3 -f lavfi -i sine=f=660:d=3 -map 0 -map 1 \
    -c:a wmav2 -b:a 64k "$album/6 두 스트림.wma"
ffmpeg -nostdin -loglevel error -f lavfi -i testsrc=d=3:s=64x48 -f lavfi -i sine=d=3 -c:v wmv2 \
    -c:a wmav2 -f asf "$album/7 동영상.wma"

# The test program with this converter beside it, in a folder of its own, so
# that tests of different builds can run at once.
cp "$test_program" "$work/program/"
cp "$converter" "$work/program/ffmpeg.exe"
VELMORA_TEST_WMA=$(to_windows "$wma") VELMORA_TEST_BATCH=$(to_windows "$album") \
    VELMORA_TEST_DAMAGED=$(to_windows "$damaged") \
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
check_mp3 "$album/5 태그.mp3" 4
check_mp3 "$album/6 두 스트림.mp3" 3
check_mp3 "$album/7 동영상.mp3" 3

# The tags as Windows reads them: ID3v2.3 with the year as TYER, every tag
# read back, and the cover picture copied byte for byte.
tagged="$album/5 태그.mp3"
[ "$(head -c 4 "$tagged" | od -An -tx1 | tr -d ' ')" = 49443303 ] || { echo "not ID3v2.3"; exit 1; }
grep -q TYER "$tagged" || { echo "no TYER frame"; exit 1; }
for tag in title=제목 artist=음악가 album=앨범 album_artist=앨범음악가 track=7 genre=가요 date=2004; do
    found=$(ffprobe -v error -show_entries "format_tags=${tag%%=*}" -of default=nw=1:nk=1 "$tagged")
    [ "$found" = "${tag#*=}" ] || { echo "tag ${tag%%=*}: '$found', not '${tag#*=}'"; exit 1; }
done
ffmpeg -nostdin -loglevel error -i "$tagged" -map 0:v -c copy -f image2 "$work/cover-back.jpg"
cmp "$work/cover.jpg" "$work/cover-back.jpg" || { echo "the cover was not copied as it is"; exit 1; }
echo "tags and cover: read back whole"

# The WMA of every field the test program converted: mutagen (Debian's, with
# Debian's python) reads each attribute of it as the frame it became.
every="$work/내 음악/모든 태그 🎵"
/usr/bin/python3 "$(dirname "$0")/../tag/read_back_with_mutagen.py" "$every.wma" "$every.mp3"
