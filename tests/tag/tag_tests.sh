#!/usr/bin/env bash
# Runs the tag tests under Wine on files made here: MP3s of the converter's
# kind (no ID3v2 tag, a Xing or Info frame first), made by Debian's ffmpeg with
# the options Velmora gives the converter, and the fixtures. Then Debian's
# ffprobe reads the MP3s the tests tagged: the tag is read, and each is as long
# as before, which the VBR one can only be while its Xing frame is found
# behind the tag; and mutagen reads every attribute of the WMA of every field
# as the frame it became.
#   tag_tests.sh <test program> [gtest arguments]
set -euo pipefail
test_program=$1
shift
here=$(dirname "$0")
source "$here/../../scripts/lib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/../fixtures/wma-variants/wma92-voice.wma" "$here/../conversion/fixtures/mp3/sine_1s_mono.mp3" \
    "$work/"
make_mp3() {
    ffmpeg -nostdin -loglevel error -f lavfi -i sine=f=440:d=30 -vn -id3v2_version 0 "$@"
}
make_mp3 -ab 128k -f mp3 "$work/cbr.mp3"
make_mp3 -q:a 6 -f mp3 "$work/vbr.mp3"

VELMORA_TAG_WORK=$(to_windows "$work") "$VELMORA_WINE" "$test_program" "$@"

probe() {
    ffprobe -v error -show_entries "$1" -of default=nw=1:nk=1 "$2"
}
for kind in cbr vbr; do
    tagged="$work/tagged-$kind.mp3"
    [ -f "$tagged" ] || continue
    # The tests' pictures are bytes of their own, not images ffprobe decodes.
    errors=$(ffprobe -v error -i "$tagged" 2>&1 | { grep -v -e '^\[mjpeg @' -e '^\[png @' || true; })
    [ -z "$errors" ] || { echo "ffprobe reports for the tagged $kind.mp3: $errors"; exit 1; }
    title=$(probe format_tags=title "$tagged")
    [ "$title" = "제목 🎵" ] || { echo "the tagged $kind.mp3 has the title '$title'"; exit 1; }
    before=$(probe format=duration "$work/$kind.mp3")
    after=$(probe format=duration "$tagged")
    [ "$before" = "$after" ] || { echo "$kind.mp3 lasts $before s, tagged $after s"; exit 1; }
    echo "tagged $kind.mp3: the tag read, $after s as before"
done

# Debian's python3-mutagen goes with Debian's python.
if [ -f "$work/every-field.wma" ] && [ -f "$work/tagged-cbr.mp3" ]; then
    /usr/bin/python3 "$here/read_back_with_mutagen.py" "$work/every-field.wma" "$work/tagged-cbr.mp3"
fi
