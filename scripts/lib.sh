# Shared by the scripts: building both trees, and a Wine prefix for running
# the Windows programs. Source it from the project's top folder.

jobs=$(nproc 2>/dev/null || echo 2)

# The Windows programs: Velmora.exe, the Windows tests and the benchmarks.
build_windows() {
    cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build/win32 -j "$jobs"
}

# The Windows-free logic on the host, with AddressSanitizer, UBSan and libFuzzer.
build_native() {
    CC=clang CXX=clang++ cmake -S . -B build/native -DVELMORA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=all" >/dev/null
    cmake --build build/native -j "$jobs"
}

# A Wine prefix of the project's own, made once, at the given folder and
# screen setting (pixels per inch, 96 unless given): programs run in a 1024x768
# virtual desktop (there is no window manager), Wine's own fonts (Marlett for
# the caption buttons, MS Sans Serif) are in the prefix's font folder, where
# Debian's Wine finds them, Tahoma (the font of message boxes and dialogs) is
# linked to a Hangul font as Windows links it to its own, and a crashing
# program is not handed to Wine's debugger, which would print its report into
# the program's standard error.
use_wine_prefix() {
    local folder=$1 dpi=${2:-96}
    case "$folder" in /*) ;; *) folder="$PWD/$folder" ;; esac
    export WINEPREFIX="$folder" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    if [ ! -f "$WINEPREFIX/.velmora-prefix-2" ]; then
        rm -rf "$WINEPREFIX"
        wineboot --init >/dev/null 2>&1
        cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$WINEPREFIX/drive_c/windows/Fonts/"
        wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d false /f >/dev/null 2>&1
        wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v Tahoma \
            /t REG_MULTI_SZ /d 'NanumGothic.ttf,NanumGothic' /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
        if [ "$dpi" != 96 ]; then
            wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
        fi
        wineserver -w
        touch "$WINEPREFIX/.velmora-prefix-2"
    fi
}

# An X display for the GUI: the current one, or a private Xvfb.
use_display() {
    if [ -n "${DISPLAY:-}" ]; then return; fi
    local number=$(( 90 + RANDOM % 100 ))
    Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
    export DISPLAY=":$number"
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X$number" ] && return
        sleep 0.1
    done
    echo "Xvfb did not start" >&2
    return 1
}

# A Linux path as Wine's programs see it: / is drive Z:.
to_windows() { local p="Z:$1"; echo "${p//\//\\}"; }

# The real Windows converter, pinned in tests/converter-win32.
windows_converter() {
    echo "$PWD/tests/converter-win32/node_modules/@ffmpeg-installer/win32-ia32/ffmpeg.exe"
}
