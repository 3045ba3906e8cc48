#!/usr/bin/env bash
# Builds the Windows programs and prints the benchmark figures: one file as
# the window converts it against a plain program that only waits, the time
# until the bar's maximum is known, handles and memory over 100 runs, a batch
# of 20 files through the window against a plain program, the window's answer
# time, its memory against an empty window and against one that has shown the
# open dialog, its start-up time against theirs, and its size; the file steps
# of one file's road; a library (an album, 200 short files, 1,000 and 5,000
# one-second files, and the converted 1,000 dropped again) dropped on the
# window against a plain Wine queue of the same converter and Debian's native
# ffmpeg in xargs -P, and the album against the machine's limit; then the
# shipped converter against the pinned build of 2018 (conversion time,
# start-up, peak memory), against Debian's native ffmpeg, with options that
# limit its threads, the tag step per file (a 3-minute MP3, with and without a
# cover), the sizes of the release zip and its programs, and how long building
# the converter takes on 2 cores.
#
#   scripts/bench.sh [library | listing]
#
# With "library", only the library's figures; with "listing", only those of
# one large folder (the cost per file at 100, 1,000 and 5,000 files, the
# first converter's start, the threads that start converters).
set -euo pipefail
only=${1:-all}
case "$only" in all | library | listing) ;; *) echo "usage: $0 [library | listing]" >&2; exit 2 ;; esac
cd "$(dirname "$0")/.."
scripts/setup.sh >/dev/null
source scripts/lib.sh
build_windows >/dev/null
use_wine_prefix build/wine-bench
use_display

work=$(mktemp -d)
# use_display's own clean-up is kept: the private Xvfb, if it started one,
# stops once the prefix's Wine processes have ended, which would otherwise
# complain of the lost display.
cleanup() {
    if [ -n "${native_server:-}" ]; then kill "$native_server" 2>/dev/null || true; fi
    if [ -n "${display_file:-}" ]; then
        timeout 30 wineserver -w || true
        stop_private_display "$display_file"
    fi
    rm -rf "$work"
}
trap cleanup EXIT
# Runs a Windows program, leaving out the line Wine prints each time the open
# dialog asks for the label of drive Z: (the host's root), which it cannot read.
run() {
    { wine "$@" 2>&1 1>&3 | { grep -v 'FS volume label and serial are not available' || true; } 1>&2; } 3>&1
}
bin=build/win32
# The benchmarks run the converter the release ships.
shipped_converter=$bin/converter/out/ffmpeg.exe
mkdir "$work/real" "$work/fake" "$work/app-real" "$work/app-fake" "$work/batch" \
    "$work/album" "$work/short" "$work/many" "$work/five-thousand" "$work/native-queue" "$work/converter"
cp "$shipped_converter" "$work/real/ffmpeg.exe"
cp "$shipped_converter" "$work/app-real/ffmpeg.exe"
cp "$bin/tests/fake_converter/fake_converter.exe" "$work/fake/ffmpeg.exe"
cp "$bin/tests/fake_converter/fake_converter.exe" "$work/app-fake/ffmpeg.exe"
cp "$bin/bin/Velmora.exe" "$work/app-real/"
cp "$bin/bin/Velmora.exe" "$work/app-fake/"

ffmpeg -nostdin -loglevel error -f lavfi -i sine=f=440:d=180 -c:a wmav2 -b:a 128k "$work/three-minutes.wma"
# The batch: 20 files of ten seconds each.
ffmpeg -nostdin -loglevel error -f lavfi -i sine=f=440:d=10 -c:a wmav2 -b:a 128k "$work/ten-seconds.wma"
for number in $(seq -w 1 20); do cp "$work/ten-seconds.wma" "$work/batch/track $number.wma"; done
# Three minutes of music-like stereo (a sine alone is easier to encode than
# songs): two tones, one per channel, mixed with pink noise (amix alone would
# settle on mono).
ffmpeg -nostdin -loglevel error -filter_complex \
    "sine=f=440:d=180[l];sine=f=554:d=180[r];[l][r]amerge=inputs=2[tones];anoisesrc=d=180:c=pink:a=0.2[noise];[tones][noise]amix=inputs=2,aformat=channel_layouts=stereo" \
    -c:a wmav2 -b:a 128k "$work/converter/music.wma"
# A library: an album of 12 such songs, 200 ten-second files, and 1,000 and
# 5,000 one-second ones, each file a copy of its own (hard links would be one
# file to Velmora).
for number in $(seq -w 1 12); do cp "$work/converter/music.wma" "$work/album/song $number.wma"; done
for number in $(seq -w 1 200); do cp "$work/ten-seconds.wma" "$work/short/short $number.wma"; done
ffmpeg -nostdin -loglevel error -f lavfi -i sine=f=440:d=1 -c:a wmav2 -b:a 128k "$work/one-second.wma"
for number in $(seq -w 1 1000); do cp "$work/one-second.wma" "$work/many/one $number.wma"; done
for number in $(seq -w 1 5000); do cp "$work/one-second.wma" "$work/five-thousand/one $number.wma"; done
# Scripts for the fake converter, each begun as a WMA is (the start of an
# ASF header that holds nothing, on a line of its own: tests/win32/fake_wma.h)
# so that Velmora takes it for one.
fake_wma() {
    printf '\x30\x26\xb2\x75\x8e\x66\xcf\x11\xa6\xd9\x00\xaa\x00\x62\xce\x6c\x1e\0\0\0\0\0\0\0\0\0\0\0\x01\x02\n'
    printf "$1"
}
# 100 KB of warnings in one burst, as a damaged file makes the converter print.
fake_wma 'repeat 1280 [wmav2 @ 02d4e1c0] overread, skip -5 enddists: -4 -4 from packet 77 ....\\r\\n\nmp3 5\n' \
    > "$work/loud.wma"
fake_wma 'out   Duration: 00:00:05.00, start: 0\\r\\n\nmp3 5\nout size= 9kB time=00:00:05.00 bitrate\\r\\n\n' \
    > "$work/quick.wma"
fake_wma 'out   Duration: 00:00:30.00, start: 0\\r\\n\nsleep 3000\nmp3 30\n' > "$work/silent.wma"

# Velmora's arguments to the converter (conversion/conversion_request.cpp).
velmora_arguments=(-vn -id3v2_version 0 -threads 1 -ab 128k -y -f mp3)

# The native queue of the library benchmark (bench/native_queue.h): Debian's
# ffmpeg over a folder's WMA files with Velmora's arguments, as many at once
# as there are processors, their text into one log, each time the Windows
# benchmark asks through a file in the given folder; the answer is the
# milliseconds from before the listing until the last converter ended.
serve_native_queue() {
    local requests=$1 request folder answer start
    while [ ! -e "$requests/stop" ]; do
        for request in "$requests"/*.request; do
            [ -e "$request" ] || continue
            folder=$(tr -d '\r\n' <"$request")
            folder=${folder#[A-Za-z]:}
            folder=${folder//\\//}
            answer=${request%.request}.answer
            rm -f "$request"
            start=$EPOCHREALTIME
            find "$folder" -maxdepth 1 -name '*.wma' | sed 's/\.wma$//' >"$requests/list"
            xargs -a "$requests/list" -d '\n' -P "$(nproc)" -I{} \
                ffmpeg -i {}.wma "${velmora_arguments[@]}" {}.mp3 </dev/null 2>"$requests/log.txt" ||
                echo "the native queue: a converter failed (see $requests/log.txt)" >&2
            awk -v start="$start" -v end="$EPOCHREALTIME" 'BEGIN { printf "%.1f\n", (end - start) * 1000 }' \
                >"$answer.part"
            mv "$answer.part" "$answer"
        done
        sleep 0.1
    done
}

# The library dropped on the window, against the plain Wine queue and the
# native queue.
library_bench() {
    serve_native_queue "$work/native-queue" &
    native_server=$!
    run "$bin/bench/velmora_library_bench.exe" "$(to_windows "$work/app-real")" \
        "$(to_windows "$PWD/$bin/bench/plain_queue.exe")" "$(to_windows "$work/native-queue")" \
        "$(to_windows "$work/album")" "$(to_windows "$work/short")" "$(to_windows "$work/many")" \
        "$(to_windows "$work/five-thousand")"
    touch "$work/native-queue/stop"
    wait "$native_server"
    native_server=
}

# One large folder: the cost per file at 100, 1,000 and 5,000 files with the
# fake converter, the first converter's start after the drop, the folder
# dropped again, and one, two and three threads starting converters, with
# the fake converter and the shipped one.
listing_bench() {
    run "$bin/bench/velmora_listing_bench.exe" "$(to_windows "$work/listing")" \
        "$(to_windows "$PWD/$bin/tests/fake_converter/fake_converter.exe")" \
        "$(to_windows "$PWD/$shipped_converter")" "$(to_windows "$work/one-second.wma")"
}

echo "Benchmark, $(date -u +%Y-%m-%d), Wine $(wine --version | sed 's/wine-//'), $(nproc) cores"
case "$only" in
    library) library_bench; exit 0 ;;
    listing) listing_bench; exit 0 ;;
esac
run "$bin/bench/velmora_bench.exe" "$(to_windows "$work/real")" "$(to_windows "$work/fake")" \
    "$(to_windows "$work/three-minutes.wma")" "$(to_windows "$work/loud.wma")" \
    "$(to_windows "$work/quick.wma")" "$(to_windows "$work")"
run "$bin/bench/velmora_batch_bench.exe" "$(to_windows "$work/app-real")" "$(to_windows "$work/batch")" \
    "$(to_windows "$PWD/$bin/bench/plain_batch.exe")"
run "$bin/bench/velmora_window_bench.exe" "$(to_windows "$work/app-fake")" "$(to_windows "$work/app-real")" \
    "$(to_windows "$PWD/$bin/bench/empty_window.exe")" "$(to_windows "$PWD/$bin/bench/dialog_window.exe")" \
    "$(to_windows "$work/silent.wma")" "$(to_windows "$work/three-minutes.wma")" "$(to_windows "$work")"
# The file steps of one file's road, apart from its converter, on 300 of the
# one-second files, each beside an old MP3.
mkdir "$work/steps"
for number in $(seq -w 1 300); do cp "$work/one-second.wma" "$work/steps/one $number.wma"; done
ffmpeg -nostdin -loglevel error -i "$work/one-second.wma" -b:a 128k "$work/one-second.mp3"
run "$bin/bench/velmora_file_steps_bench.exe" "$(to_windows "$work/steps")" "$(to_windows "$work/one-second.mp3")"
listing_bench
library_bench

# The shipped converter against the 2018 build, on three minutes of
# music-like stereo: two tones, one per channel, mixed with pink noise (amix
# alone would settle on mono).
run "$bin/bench/velmora_converter_bench.exe" against-2018 "$(to_windows "$PWD/$shipped_converter")" \
    "$(to_windows "$(windows_converter)")" "$(to_windows "$work/converter/music.wma")" \
    "$(to_windows "$work/converter/log.txt")"

# The tag step per file, into a 3-minute MP3 as the converter leaves it.
ffmpeg -nostdin -loglevel error -i "$work/converter/music.wma" -vn -id3v2_version 0 -ab 128k -f mp3 \
    "$work/tag-three-minutes.mp3"
mkdir "$work/tag"
run "$bin/bench/velmora_tag_bench.exe" "$(to_windows "$work/tag-three-minutes.mp3")" \
    "$(to_windows "$work/converter/music.wma")" "$(to_windows "$work/tag")"

# The shipped converter under Wine against Debian's native ffmpeg (with the
# same LAME) on the same file with the same arguments, Velmora's command line
# (conversion/conversion_request.cpp) with -benchmark, which makes each print
# its processor time: interleaved pairs, the order swapped every round, each
# side timed from its start to its end, medians quoted.
native_pairs=7
native_arguments=("${velmora_arguments[@]}" -benchmark)
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Each prints "<elapsed ms> <processor ms>".
run_native() {
    local start=$EPOCHREALTIME line
    line=$(ffmpeg -i "$work/converter/music.wma" "${native_arguments[@]}" "$work/converter/native.mp3" \
        </dev/null 2>&1 | grep -a 'bench: utime=')
    local end=$EPOCHREALTIME
    sed -E 's/.*utime=([0-9.]+)s stime=([0-9.]+)s.*/\1 \2/' <<<"$line" |
        awk -v start="$start" -v end="$end" '{ printf "%.1f %.1f\n", (end - start) * 1000, ($1 + $2) * 1000 }'
}
run_shipped() {
    run "$bin/bench/velmora_converter_bench.exe" once "$(to_windows "$PWD/$shipped_converter")" \
        "$(to_windows "$work/converter/music.wma")" "$(to_windows "$work/converter/log.txt")" | tr -d '\r'
}
declare -A elapsed_runs processor_runs
for round in $(seq "$native_pairs"); do
    order=(native shipped)
    ((round % 2)) || order=(shipped native)
    for side in "${order[@]}"; do
        read -r elapsed processor < <("run_$side")
        elapsed_runs[$side]+=" $elapsed" processor_runs[$side]+=" $processor"
    done
done
shipped=$(median <<<"${elapsed_runs[shipped]}") native=$(median <<<"${elapsed_runs[native]}")
printf '3-minute stereo WMA to MP3, shipped converter under Wine against Debian'"'"'s native ffmpeg %s with LAME, same file and arguments: %.0f ms / %.0f ms = %sx (medians of %d interleaved pairs); processor time %.0f ms / %.0f ms\n' \
    "$(ffmpeg -version | awk 'NR == 1 { print $3 }')" "$shipped" "$native" \
    "$(awk -v s="$shipped" -v n="$native" 'BEGIN { printf "%.2f", s / n }')" "$native_pairs" \
    "$(median <<<"${processor_runs[shipped]}")" "$(median <<<"${processor_runs[native]}")"

# Options a command line could add, each set against none: one file at a
# time, the album's 12 songs at once, and 12 ten-second files at once.
mkdir "$work/one song" "$work/12 songs" "$work/12 short files"
cp "$work/converter/music.wma" "$work/one song/"
for number in $(seq -w 1 12); do
    cp "$work/converter/music.wma" "$work/12 songs/song $number.wma"
    cp "$work/ten-seconds.wma" "$work/12 short files/short $number.wma"
done
for folder in "one song" "12 songs" "12 short files"; do
    run "$bin/bench/velmora_converter_bench.exe" together "$(to_windows "$PWD/$shipped_converter")" \
        "$(to_windows "$work/$folder")" "$(to_windows "$work")" 7 \
        "" "-threads 1" "-filter_threads 1" "-threads 1 -filter_threads 1"
done

# The release zip as the package target makes it, and what is in it.
LC_ALL=C.UTF-8 cmake --build "$bin" --target package >/dev/null
zip=$(ls "$bin"/Velmora-*-win32.zip)
kilobytes() { echo $((($(stat -c %s "$1") + 512) / 1024)); }
echo "release zip $(basename "$zip"): $(kilobytes "$zip") KB; Velmora.exe $(kilobytes "$bin/bin/Velmora.exe") KB," \
    "ffmpeg.exe $(kilobytes "$shipped_converter") KB (2018 build: $(kilobytes "$(windows_converter)") KB)"

# The converter's whole build, from the tarballs, on two cores.
start=$(date +%s)
taskset -c 0,1 env VELMORA_CONVERTER_JOBS=2 converter/build.sh "$work/converter/work" "$work/converter/out" >/dev/null
echo "converter build from its tarballs on 2 cores (taskset -c 0,1, 2 jobs): $(($(date +%s) - start)) s"

