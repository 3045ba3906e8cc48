#!/usr/bin/env bash
# Builds the release a second time, in a build tree of its own from the same
# sources, and compares both zips and both converter source archives byte
# for byte. The second tree takes the converter the first one built (whose
# own build gives the same ffmpeg.exe every time) and builds Velmora.exe, the
# package texts and the zips anew, later than the first and in another folder;
# only what goes into the zips (CPack would otherwise build every target of
# the tree first).
#   reproducible.sh <cmake> <cpack> <first build tree> <source folder> <toolchain file> <build type>
set -euo pipefail
cmake=$1 cpack=$2 first=$3 source=$4 toolchain=$5 build_type=$6
second=$first/reproducible-release
rm -rf "$second"
"$cmake" -S "$source" -B "$second" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE="$build_type" \
    -DVELMORA_PREBUILT_CONVERTER="$first/converter/out" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
"$cmake" --build "$second" -j 4 --target Velmora velmora_package_texts >/dev/null
(cd "$second" && "$cpack" --config CPackConfig.cmake >/dev/null)

failures=0
for zip in "$first"/Velmora-*-win32.zip "$first"/Velmora-*-converter-source.zip; do
    name=$(basename "$zip")
    if cmp "$zip" "$second/$name"; then
        echo "$name: the same in both builds, SHA-256 $(sha256sum <"$zip" | cut -d' ' -f1)"
    else
        echo "FAIL: $name differs between the two builds"
        failures=$((failures + 1))
    fi
done
cmp "$first/bin/Velmora.exe" "$second/bin/Velmora.exe" || echo "(Velmora.exe differs)"
[ "$failures" = 0 ] || { echo "the second build is kept in $second"; exit 1; }
rm -rf "$second"
