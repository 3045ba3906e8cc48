#!/usr/bin/env bash
# Checks the release zip as a user receives it: its name, its one top folder
# and the files in it, every name in it and in the source archive printable
# ASCII, the program and converter as built, the converter's licence texts as
# its source tarballs carry them, its note naming the configuration the
# program was built with, the text files as Notepad on Windows 7 reads them
# (the Korean guide as README-ko.txt); TagLib's licence text as its
# tarball carries it and the note's word on it; and the converter's source
# archive beside the zip, holding the exact tarballs and the build script, and
# TagLib's tarball, Debian's patches and their build in its folder taglib/.
#   package_contents.sh <build tree> <project version> <Velmora.exe> <converter>
#                       <source folder>
set -euo pipefail
build=$1 version=$2 program=$3 converter=$4 source=$5
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

zips=("$build"/Velmora-*-win32.zip)
[ ${#zips[@]} = 1 ] && [ -f "${zips[0]}" ] || { echo "FAIL: one Velmora zip, found: ${zips[*]}"; exit 1; }
zip=${zips[0]}
[ "$(basename "$zip")" = "Velmora-$version-win32.zip" ] ||
    fail "the zip is $(basename "$zip"), not named for version $version"

top=Velmora-$version-win32
expected=$(printf '%s\n' "$top/LICENSE.txt" "$top/Velmora.exe" "$top/ffmpeg-COPYING.LGPLv2.1.txt" \
    "$top/ffmpeg-README.txt" "$top/ffmpeg.exe" "$top/lame-COPYING.txt" "$top/mingw-runtime-COPYING.txt" \
    "$top/taglib-COPYING.MPL.txt" "$top/README-ko.txt" | LC_ALL=C sort)
listed=$(cmake -E tar tf "$zip" | LC_ALL=C sort)
[ "$listed" = "$expected" ] || fail "the zip holds"$'\n'"$listed"$'\n'"instead of"$'\n'"$expected"

# Every entry's name, as the central directory holds it, is printable ASCII
# (0x20 to 0x7E), which every unpacker reads alike: a name beyond it is read
# through a code page the unpacker picks (Windows 7's compressed folders pass
# over the UTF-8 flag and read the system's DOS code page; others guess), and
# can come out garbled. The directory's size and place are in the last 22
# bytes (there is no comment).
#   check_names <zip>: fails for each other name; sets entries to their count
byte16() { echo $((bytes[$1] + 256 * bytes[$1 + 1])); }
check_names() {
    local zip=$1 directory_size directory_offset at=0 name_length shown octal char ascii i
    read -r directory_size directory_offset < <(tail -c 10 "$zip" | head -c 8 | od -An -v -tu1 |
        awk '{ print $1 + 256 * ($2 + 256 * ($3 + 256 * $4)), $5 + 256 * ($6 + 256 * ($7 + 256 * $8)) }')
    mapfile -t bytes < <(tail -c +$((directory_offset + 1)) "$zip" | head -c "$directory_size" |
        od -An -v -tu1 -w1)
    entries=0
    while [ "$at" -lt "${#bytes[@]}" ]; do
        [ "$(byte16 "$at")" = $((0x4b50)) ] && [ "$(byte16 $((at + 2)))" = $((0x0201)) ] ||
            { fail "$(basename "$zip"): no central directory entry at byte $at"; break; }
        name_length=$(byte16 $((at + 28)))
        shown='' ascii=yes
        for ((i = at + 46; i < at + 46 + name_length; i++)); do
            if ((bytes[i] < 32 || bytes[i] > 126)); then
                printf -v char '\\x%02x' "${bytes[i]}"
                ascii=no
            else
                printf -v octal %03o "${bytes[i]}"
                printf -v char "\\$octal"
            fi
            shown+=$char
        done
        [ "$ascii" = yes ] || fail "$(basename "$zip"): the name $shown is not printable ASCII"
        entries=$((entries + 1))
        at=$((at + 46 + name_length + $(byte16 $((at + 30))) + $(byte16 $((at + 32)))))
    done
}
check_names "$zip"
[ "$entries" = "$(wc -l <<<"$listed")" ] ||
    fail "$entries entries in the central directory of $(basename "$zip")"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$zip")
folder=$work/$top

cmp -s "$folder/Velmora.exe" "$program" || fail "Velmora.exe is not the program this build made"
cmp -s "$folder/ffmpeg.exe" "$converter" || fail "ffmpeg.exe is not the converter this build made"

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
[ "$(head -c 3 "$folder/README-ko.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
    fail "README-ko.txt does not start with the UTF-8 byte-order mark"
tail -c +4 "$folder/README-ko.txt" | tr -d '\r' | cmp -s - "$source/docs/사용법.txt" ||
    fail "README-ko.txt is not docs/사용법.txt"
tr -d '\r' <"$folder/LICENSE.txt" | cmp -s - "$source/LICENSE" || fail "LICENSE.txt is not LICENSE"

# The converter's licence texts, as the tarballs it was built from carry them.
tarball() { awk -v part="$1" '$1 == part { print $2 }' "$source/converter/sources.txt"; }
ffmpeg_tarball=$(tarball ffmpeg) lame_tarball=$(tarball lame)
tar -xOf "$source/converter/sources/$ffmpeg_tarball" --wildcards '*/COPYING.LGPLv2.1' |
    cmp -s - <(tr -d '\r' <"$folder/ffmpeg-COPYING.LGPLv2.1.txt") ||
    fail "ffmpeg-COPYING.LGPLv2.1.txt is not COPYING.LGPLv2.1 of $ffmpeg_tarball"
tar -xOf "$source/converter/sources/$lame_tarball" --wildcards '*/COPYING' --exclude '*/*/*' |
    cmp -s - <(tr -d '\r' <"$folder/lame-COPYING.txt") ||
    fail "lame-COPYING.txt is not COPYING of $lame_tarball"

# TagLib's licence, which Velmora.exe is linked with, as its tarball carries it.
taglib_file() { awk -v part="$1" '$1 == part { print $2 }' "$source/taglib/sources.txt"; }
taglib_orig=$(taglib_file orig) taglib_debian=$(taglib_file debian)
tar -xOzf "$source/taglib/sources/$taglib_orig" --wildcards '*/COPYING.MPL' --exclude '*/*/*' |
    cmp -s - <(tr -d '\r' <"$folder/taglib-COPYING.MPL.txt") ||
    fail "taglib-COPYING.MPL.txt is not COPYING.MPL of $taglib_orig"

# The note names the shipped build: the configure line the program carries
# (a whole string of it, not a part), its version, its tarballs and sums, and
# the source archive.
readme=$(tr -d '\r' <"$folder/ffmpeg-README.txt")
tr '\0' '\n' <"$folder/ffmpeg.exe" >"$work/ffmpeg-strings"
configuration=$(awk '/^FFmpeg was configured with/ { getline; getline; print; exit }' <<<"$readme")
[ -n "$configuration" ] && grep -qxF -- "$configuration" "$work/ffmpeg-strings" ||
    fail "ffmpeg-README.txt gives a configure line that is not the shipped ffmpeg.exe's: $configuration"
ffmpeg_version=$(grep -o '^FFmpeg [0-9.]* and LAME' <<<"$readme" | awk '{ print $2 }')
[ -n "$ffmpeg_version" ] && grep -qxF -- "$ffmpeg_version" "$work/ffmpeg-strings" ||
    fail "ffmpeg-README.txt names FFmpeg '$ffmpeg_version', which is not the shipped ffmpeg.exe's version"
source_archive=Velmora-$version-converter-source
for named in "$source_archive.zip" $(grep -v '^#' "$source/converter/sources.txt" | awk 'NF == 3 { print $2, $3 }'); do
    grep -qF -- "$named" <<<"$readme" || fail "ffmpeg-README.txt does not name $named"
done
# And says under which licence Velmora.exe holds TagLib, of which files.
taglib_note=$(awk '/^TagLib in Velmora.exe/ { found = 1 } found' <<<"$readme" | tr '\n' ' ')
for named in "TagLib 1.13" "taglib 1.13-2+deb12u1" "Mozilla Public License 1.1" taglib-COPYING.MPL.txt \
    "$taglib_orig" "$taglib_debian" "folder taglib of $source_archive.zip"; do
    grep -qF -- "$named" <<<"$taglib_note" || fail "ffmpeg-README.txt's word on TagLib does not name $named"
done

# The converter's source archive: converter/ as it is, in one folder, with
# taglib/ as it is in its folder taglib/.
archive=$build/$source_archive.zip
if [ ! -f "$archive" ]; then
    fail "no converter source archive $source_archive.zip beside the zip"
else
    check_names "$archive"
    (cd "$work" && cmake -E tar xf "$archive")
    in_archive=$(cd "$work/$source_archive" && find . -type f | sed 's|^\./||' | sort)
    [ "$entries" = "$(wc -l <<<"$in_archive")" ] ||
        fail "$entries entries in the central directory of $source_archive.zip"
    in_source=$({
        (cd "$source/converter" && find . -type f | sed 's|^\./||')
        (cd "$source" && find taglib -type f)
    } | sort)
    [ "$in_archive" = "$in_source" ] ||
        fail "the source archive holds"$'\n'"$in_archive"$'\n'"instead of converter/'s and taglib/'s"$'\n'"$in_source"
    while read -r file; do
        case "$file" in taglib/*) from=$source/$file ;; *) from=$source/converter/$file ;; esac
        cmp -s "$work/$source_archive/$file" "$from" ||
            fail "$file in the source archive differs from ${from#"$source"/}"
    done <<<"$in_archive"
    for sums in sources.txt taglib/sources.txt; do
        (cd "$(dirname "$work/$source_archive/$sums")/sources" &&
            awk '!/^#/ && NF == 3 { print $3 "  " $2 }' ../sources.txt | sha256sum --check --quiet) ||
            fail "the source archive's tarballs of $sums do not have their pinned sums"
    done
    [ -x "$work/$source_archive/build.sh" ] || fail "build.sh in the source archive cannot be run"
fi

[ "$failures" = 0 ] || exit 1
echo "$(basename "$zip"): $entries files in $top/, as expected; $source_archive.zip beside it"
