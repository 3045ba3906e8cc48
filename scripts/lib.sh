# Shared by the scripts: building both trees, a Wine prefix for running the
# Windows programs, and a private X display. Source it from any folder.

project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

# The Windows programs: Velmora.exe, the Windows tests and the benchmarks.
build_windows() {
    cmake -S "$project_root" -B "$project_root/build/win32" \
        -DCMAKE_TOOLCHAIN_FILE="$project_root/cmake/toolchain-mingw-i686.cmake" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$project_root/build/win32" -j "$jobs"
}

# The Windows-free logic on the host, with AddressSanitizer, UBSan and libFuzzer.
build_native() {
    CC=clang CXX=clang++ cmake -S "$project_root" -B "$project_root/build/native" -DVELMORA_FUZZ=ON \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=all" >/dev/null
    cmake --build "$project_root/build/native" -j "$jobs"
}

wine_environment() {
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}

# A Wine prefix of the project's own, made once, at the given folder and
# screen setting (pixels per inch, 96 unless given): programs run in a 1024x768
# virtual desktop (there is no window manager), Wine's own fonts (Marlett for
# the caption buttons, MS Sans Serif) are in the prefix's font folder, where
# Debian's Wine finds them, Tahoma (the font of message boxes and dialogs) is
# linked to a Hangul font as Windows links it to its own, the Korean faces
# Windows has are pinned to the Hangul font that set-up installs, so that what
# draws Korean text never depends on the host's other fonts, and a crashing
# program is not handed to Wine's debugger, which would print its report into
# the program's standard error. Safe to call from several processes at once.
use_wine_prefix() {
    local folder=$1 dpi=${2:-96}
    case "$folder" in /*) ;; *) folder="$PWD/$folder" ;; esac
    export WINEPREFIX="$folder"
    wine_environment
    mkdir -p "$(dirname "$folder")"
    (
        flock 9
        [ -f "$WINEPREFIX/.velmora-prefix-3" ] && exit 0
        rm -rf "$WINEPREFIX"
        wineboot --init >/dev/null 2>&1
        cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$WINEPREFIX/drive_c/windows/Fonts/"
        local nt='HKLM\Software\Microsoft\Windows NT\CurrentVersion'
        wine reg add "$nt\\AeDebug" /v Debugger /d false /f >/dev/null 2>&1
        wine reg add "$nt\\FontLink\\SystemLink" /v Tahoma \
            /t REG_MULTI_SZ /d 'NanumGothic.ttf,NanumGothic' /f >/dev/null 2>&1
        for face in 'Malgun Gothic' Gulim Dotum; do
            wine reg add "$nt\\FontSubstitutes" /v "$face" /d NanumGothic /f >/dev/null 2>&1
        done
        wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
        if [ "$dpi" != 96 ]; then
            wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
        fi
        wineserver -w
        touch "$WINEPREFIX/.velmora-prefix-3"
    ) 9>"$folder.lock"
}

# Starts a private Xvfb on a display it chooses itself (-displayfd), detached,
# and writes "display pid" to the given file once it answers.
start_private_display() {
    local file=$1
    rm -f "$file"
    setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$file.number" \
        </dev/null >/dev/null 2>&1 &
    local pid=$!
    for _ in $(seq 100); do
        if [ -s "$file.number" ]; then
            echo "$(tr -d '[:space:]' <"$file.number") $pid" >"$file"
            rm -f "$file.number"
            is_our_display "$file" && return 0
        fi
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    echo "Xvfb did not start" >&2
    return 1
}

# True when the file names a display whose server is the Xvfb we started.
is_our_display() {
    local number pid
    read -r number pid <"$1" 2>/dev/null || return 1
    [ -n "$number" ] && [ -n "$pid" ] && [ -e "/tmp/.X11-unix/X$number" ] &&
        tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q "^Xvfb .*-displayfd"
}

# Sets DISPLAY to the private display the file names; fails if it is not ours.
use_private_display() {
    is_our_display "$1" || { echo "no private X display ($1): start it first" >&2; return 1; }
    local number pid
    read -r number pid <"$1"
    export DISPLAY=":$number"
}

stop_private_display() {
    local number pid
    if is_our_display "$1"; then
        read -r number pid <"$1"
        kill "$pid" 2>/dev/null || true
    fi
    rm -f "$1"
}

# An X display for the GUI: the current one, or a private Xvfb stopped when
# the calling script ends.
use_display() {
    if [ -n "${DISPLAY:-}" ]; then return; fi
    display_file=$(mktemp -u /tmp/velmora-display.XXXXXX)
    start_private_display "$display_file"
    trap 'stop_private_display "$display_file"' EXIT
    use_private_display "$display_file"
}

# A Linux path as Wine's programs see it: / is drive Z:.
to_windows() { local p="Z:$1"; echo "${p//\//\\}"; }

# The full Windows converter build of 2018, pinned in tests/converter-win32:
# one that users have.
windows_converter() {
    echo "$project_root/tests/converter-win32/node_modules/@ffmpeg-installer/win32-ia32/ffmpeg.exe"
}

# The converter the release ships, built by build_windows from converter/.
shipped_converter() {
    echo "$project_root/build/win32/converter/out/ffmpeg.exe"
}
