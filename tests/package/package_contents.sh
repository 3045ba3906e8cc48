#!/usr/bin/env bash
# Checks the release zip as a user receives it: its name, its one top folder
# and the files in it, the names stored as UTF-8, the program and converter
# as built and pinned, and the text files as Notepad on Windows 7 reads them.
#   package_contents.sh <build tree> <project version> <Velmora.exe> <converter>
#                       <source folder> <converter licence>
set -euo pipefail
build=$1 version=$2 program=$3 converter=$4 source=$5 converter_licence=$6
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

zips=("$build"/Velmora-*-win32.zip)
[ ${#zips[@]} = 1 ] && [ -f "${zips[0]}" ] || { echo "FAIL: one Velmora zip, found: ${zips[*]}"; exit 1; }
zip=${zips[0]}
[ "$(basename "$zip")" = "Velmora-$version-win32.zip" ] ||
    fail "the zip is $(basename "$zip"), not named for version $version"

top=Velmora-$version-win32
expected=$(printf '%s\n' "$top/LICENSE.txt" "$top/Velmora.exe" "$top/ffmpeg-COPYING.GPLv3.txt" \
    "$top/ffmpeg-README.txt" "$top/ffmpeg.exe" "$top/사용법.txt" | LC_ALL=C sort)
listed=$(cmake -E tar tf "$zip" | LC_ALL=C sort)
[ "$listed" = "$expected" ] || fail "the zip holds"$'\n'"$listed"$'\n'"instead of"$'\n'"$expected"

# A name beyond ASCII must carry the UTF-8 flag (bit 11 of the entry's flags),
# or an unpacker reads it in the system's code page. The central directory's
# size and place are in the last 22 bytes (there is no comment).
read -r directory_size directory_offset < <(tail -c 10 "$zip" | head -c 8 | od -An -v -tu1 |
    awk '{ print $1 + 256 * ($2 + 256 * ($3 + 256 * $4)), $5 + 256 * ($6 + 256 * ($7 + 256 * $8)) }')
mapfile -t bytes < <(tail -c +$((directory_offset + 1)) "$zip" | head -c "$directory_size" |
    od -An -v -tu1 -w1)
byte16() { echo $((bytes[$1] + 256 * bytes[$1 + 1])); }
at=0 entries=0
while [ "$at" -lt "${#bytes[@]}" ]; do
    [ "$(byte16 "$at")" = $((0x4b50)) ] && [ "$(byte16 $((at + 2)))" = $((0x0201)) ] ||
        { fail "no central directory entry at byte $at"; break; }
    name_length=$(byte16 $((at + 28)))
    name=$(tail -c +$((directory_offset + at + 47)) "$zip" | head -c "$name_length")
    if LC_ALL=C grep -q '[^ -~]' <<<"$name" && ! (($(byte16 $((at + 8))) & 0x800)); then
        fail "$name is not marked as UTF-8"
    fi
    entries=$((entries + 1))
    at=$((at + 46 + name_length + $(byte16 $((at + 30))) + $(byte16 $((at + 32)))))
done
[ "$entries" = "$(wc -l <<<"$listed")" ] || fail "$entries entries in the central directory"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$zip")
folder=$work/$top

cmp -s "$folder/Velmora.exe" "$program" || fail "Velmora.exe is not the program this build made"
cmp -s "$folder/ffmpeg.exe" "$converter" || fail "ffmpeg.exe is not the pinned converter"

# Notepad on Windows 7 breaks lines only at CRLF.
for text in "$folder"/*.txt; do
    name=$(basename "$text")
    if sed 's/\r$//' "$text" | grep -q $'\r'; then
        fail "$name has a CR that does not end a line"
    elif [ "$(tr -cd '\n' <"$text" | wc -c)" != "$(grep -c $'\r$' "$text")" ]; then
        fail "$name has a line that ends in LF alone"
    fi
done
# And reads a file without a byte-order mark in the ANSI code page.
[ "$(head -c 3 "$folder/사용법.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
    fail "사용법.txt does not start with the UTF-8 byte-order mark"
tail -c +4 "$folder/사용법.txt" | tr -d '\r' | cmp -s - "$source/docs/사용법.txt" ||
    fail "사용법.txt is not docs/사용법.txt"
tr -d '\r' <"$folder/LICENSE.txt" | cmp -s - "$source/LICENSE" || fail "LICENSE.txt is not LICENSE"
tr -d '\r' <"$folder/ffmpeg-COPYING.GPLv3.txt" | cmp -s - "$converter_licence" ||
    fail "ffmpeg-COPYING.GPLv3.txt is not $converter_licence"

# The note must name the build that is shipped: its version is in the program.
build_version=$(grep -o 'N-[0-9]*-g[0-9a-f]*' "$folder/ffmpeg-README.txt" | head -n 1)
[ -n "$build_version" ] && grep -aqF "$build_version" "$folder/ffmpeg.exe" ||
    fail "ffmpeg-README.txt names build '$build_version', which is not the shipped ffmpeg.exe"

[ "$failures" = 0 ] || exit 1
echo "$(basename "$zip"): $entries files in $top/, as expected"
