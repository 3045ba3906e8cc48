#!/usr/bin/env bash
# Builds the converter that Velmora ships: ffmpeg.exe, one static 32-bit
# Windows program made from the FFmpeg and LAME source tarballs in sources/,
# holding only what turning WMA files into MP3s takes. Nothing of FFmpeg's GPL
# or non-free parts is enabled, so the program is under the LGPL.
#
#   build.sh <work folder> <output folder>
#
# The work folder holds the unpacked trees and both builds, made anew each time.
# The output folder gets ffmpeg.exe and the configure lines of both builds
# (ffmpeg-configuration.txt, the line "ffmpeg.exe -version" prints, and
# lame-configuration.txt); ffmpeg.exe is put there last, so a build that
# fails half-way leaves none. VELMORA_CONVERTER_JOBS sets the parallel jobs
# (all cores unless set).
#
# Needs Debian's MinGW-w64 compiler for i686 (posix threads), nasm,
# libz-mingw-w64-dev, make and xz-utils.
set -euo pipefail
[ $# = 2 ] || { echo "usage: $0 <work folder> <output folder>" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$1" "$2"
work=$(cd "$1" && pwd)
out=$(cd "$2" && pwd)
jobs=${VELMORA_CONVERTER_JOBS:-$(nproc)}
host=i686-w64-mingw32
cc=$host-gcc-posix

# A make started from CMake's own make inherits its job server settings and
# would then either wait for slots it is never given or warn; this build sets
# its own number of jobs.
unset MAKEFLAGS MFLAGS MAKELEVEL
# The tools that write the program's header (the linker, strip) put no time
# in it: the same sources and compiler make the same ffmpeg.exe, byte for byte.
export SOURCE_DATE_EPOCH=0

# Runs a build step with its output in a log, showing the log's end on failure.
step() {
    local log=$work/$1.log
    shift
    if ! "$@" >"$log" 2>&1; then
        echo "converter build: '$*' failed; the end of $log:" >&2
        tail -n 40 "$log" >&2
        exit 1
    fi
}

# What an earlier build left; only the folders and logs this script makes.
(cd "$work" && rm -rf ffmpeg-source lame-source lame-build lame ffmpeg-build command_line_arguments.o ./*.log)

# The pinned tarballs, unpacked only once their sums match.
while read -r part file sum; do
    tarball=$here/sources/$file
    [ -f "$tarball" ] || { echo "converter build: $tarball is missing" >&2; exit 1; }
    if ! echo "$sum  $tarball" | sha256sum --check --status; then
        echo "converter build: $tarball does not have the SHA-256 sum in sources.txt" >&2
        exit 1
    fi
    mkdir "$work/$part-source"
    tar -xf "$tarball" -C "$work/$part-source" --strip-components=1
done < <(grep -v '^[[:space:]]*\(#\|$\)' "$here/sources.txt")

# The licence texts shipped beside the program are the ones these trees carry.
for licence in ffmpeg-source/COPYING.LGPLv2.1:ffmpeg-COPYING.LGPLv2.1 lame-source/COPYING:lame-COPYING; do
    if ! cmp -s "$work/${licence%%:*}" "$here/licences/${licence##*:}"; then
        echo "converter build: licences/${licence##*:} differs from ${licence%%:*} in the tarball" >&2
        exit 1
    fi
done

# Both are compiled for processors with SSE2 (every x86 processor sold since
# about 2004; Windows 8 and later require it), their floating point in SSE
# registers rather than the x87 stack: that cuts a conversion's processor
# time to little more than half. -O2 rather than -O3: as fast here, the same
# MP3s, a program a fifth smaller.
sse2=(-msse2 -mfpmath=sse)

# LAME, static, with its own nasm code for the encoder's inner loops (chosen
# at run time by what the processor has) and, as the compiler offers SSE, its
# SSE routines. Its configure script does not recognise the version text of
# Debian's MinGW compiler ("12-posix") and then compiles without any
# optimisation; these are the flags it picks for a GCC it knows, at -O2. No
# decoder and no command-line program: FFmpeg only encodes with it. (LAME's
# configure takes --disable-nasm as --enable-nasm: leave the option out to
# build without.)
lame_options=(--host=$host --disable-shared --enable-static --enable-nasm --disable-decoder
    --disable-frontend --disable-gtktest "CC=$cc" "CFLAGS=-O2 -ffast-math -maccumulate-outgoing-args ${sse2[*]}")
mkdir "$work/lame-build"
cd "$work/lame-build"
step lame-configure ../lame-source/configure --prefix="$work/lame" "${lame_options[@]}"
# Without nasm on the PATH LAME's configure quietly leaves its nasm code out.
if ! grep -q '^#define HAVE_NASM 1' config.h; then
    echo "converter build: LAME would be built without its nasm code (is nasm installed?)" >&2
    exit 1
fi
step lame-make make -j"$jobs"
step lame-install make install

# The converter's own CommandLineToArgvW (command_line_arguments.c says why),
# linked into ffmpeg.exe ahead of FFmpeg's objects, so that the program does
# not import shell32.dll, and with it user32.dll and gdi32.dll, which under
# Wine take 45 ms of every converter's start. Given to FFmpeg's configure as
# a flag of its programs' link, relative to the build folder.
step arguments "$cc" -O2 -Wall -Wextra -Werror -c "$here/command_line_arguments.c" \
    -o "$work/command_line_arguments.o"

# FFmpeg, for this job and nothing else: the ASF demuxer; the WMA decoders
# (1, 2, Pro, Lossless, Voice); the picture decoders that reading a cover's
# size takes when it is copied (JPEG, PNG, BMP, GIF; PNG needs zlib); LAME
# for MP3 and the MP3 muxer; files only; resampling and channel conversion
# (aresample, aformat; the converter selects the other filters it needs).
# Not FFmpeg's own x86 assembly: it saves a few per cent of the processor
# time but nothing of a conversion's elapsed time, alone or twelve at once.
# The headers declare nothing newer than Windows 7. LAME's folder is given
# relative to the build folder, so that no path of this machine is recorded
# in the program.
ffmpeg_options=(
    --enable-cross-compile --arch=x86 --target-os=mingw32 --cross-prefix=$host- --cc=$cc
    --disable-autodetect --disable-everything --disable-network --disable-x86asm --disable-debug
    --disable-doc --disable-ffplay --disable-ffprobe --disable-avdevice --disable-swscale
    --enable-protocol=file
    --enable-demuxer=asf
    --enable-decoder=wmav1,wmav2,wmapro,wmalossless,wmavoice,mjpeg,png,bmp,gif
    --enable-zlib
    --enable-libmp3lame --enable-encoder=libmp3lame
    --enable-muxer=mp3
    --enable-filter=aresample,aformat,anull
    --optflags=-O2
    "--extra-cflags=-I../lame/include -D_WIN32_WINNT=0x0601 ${sse2[*]}"
    "--extra-ldflags=-L../lame/lib -static"
    --extra-ldexeflags=../command_line_arguments.o
)
mkdir "$work/ffmpeg-build"
cd "$work/ffmpeg-build"
step ffmpeg-configure ../ffmpeg-source/configure "${ffmpeg_options[@]}"
if grep -q '^#define CONFIG_GPL 1\|^#define CONFIG_NONFREE 1' config.h; then
    echo "converter build: the configuration enables GPL or non-free parts" >&2
    exit 1
fi
# Without CommandLineToArgvW the program would read its arguments in the ANSI
# code page, and file names outside it would not reach it.
if ! grep -q '^#define HAVE_COMMANDLINETOARGVW 1' config.h; then
    echo "converter build: FFmpeg would read its arguments without CommandLineToArgvW" >&2
    exit 1
fi
step ffmpeg-make make -j"$jobs" ffmpeg.exe
if $host-objdump -p ffmpeg.exe | grep -qi 'DLL Name: *\(shell32\|user32\|gdi32\)'; then
    echo "converter build: ffmpeg.exe imports shell32.dll, user32.dll or gdi32.dll" >&2
    exit 1
fi

# The configure lines as recorded: FFmpeg's as the program prints it.
sed -n 's/^#define FFMPEG_CONFIGURATION "\(.*\)"$/\1/p' config.h | sed 's/\\"/"/g' \
    >"$out/ffmpeg-configuration.txt"
[ -s "$out/ffmpeg-configuration.txt" ] || { echo "converter build: no configuration in config.h" >&2; exit 1; }
quoted=()
for option in "${lame_options[@]}"; do
    case "$option" in *' '*) quoted+=("${option%%=*}='${option#*=}'") ;; *) quoted+=("$option") ;; esac
done
echo "${quoted[*]}" >"$out/lame-configuration.txt"
cp ffmpeg.exe "$out/ffmpeg.exe.part"
mv -f "$out/ffmpeg.exe.part" "$out/ffmpeg.exe"
echo "converter build: $out/ffmpeg.exe"
