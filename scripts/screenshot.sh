#!/usr/bin/env bash
# Takes the README's screenshots from the real programs under Xvfb:
#   velmora  docs/velmora.png: Velmora converting a generated 3-minute WMA with
#            the real converter, caught mid-way (needs xdotool);
#   report   docs/report-window.png: the report window with a library's report
#            (tests/gui/fixtures/library-report.txt).
# Both unless named. Needs ImageMagick besides what scripts/setup.sh installs.
#   screenshot.sh [velmora] [report]
set -euo pipefail
cd "$(dirname "$0")/.."
shots=("$@")
[ ${#shots[@]} -gt 0 ] || shots=(velmora report)
scripts/setup.sh >/dev/null
command -v import >/dev/null || { echo "install imagemagick first" >&2; exit 1; }
source scripts/lib.sh
build_windows >/dev/null
ln -sf "$(shipped_converter)" build/win32/bin/ffmpeg.exe
use_wine_prefix build/wine-run
unset DISPLAY
use_display

velmora_shot() {
    command -v xdotool >/dev/null || { echo "install xdotool first" >&2; exit 1; }
    local work
    work=$(mktemp -d)
    mkdir "$work/음악"
    ffmpeg -nostdin -loglevel error -f lavfi -i sine=f=440:d=600 -c:a wmav2 -b:a 128k "$work/음악/노래.wma"
    LANG=ko_KR.UTF-8 wine build/win32/bin/Velmora.exe &
    sleep 4
    # The button "열 기" sits at 237,12 (75x25) in the window at 480,319.
    xdotool mousemove 760 355 click 1
    sleep 2
    xdotool type --delay 20 "$(to_windows "$work/음악/노래.wma")"
    xdotool key Return
    sleep 6
    import -window root -crop 360x110+470+310 docs/velmora.png
    wineserver -k
    rm -rf "$work"
    echo "docs/velmora.png"
}

# The sample program prints the window's place once it is drawn.
report_shot() {
    local place left top width height
    place=$(mktemp)
    LANG=ko_KR.UTF-8 wine build/win32/tests/gui/velmora_report_window_sample.exe \
        "$(to_windows "$PWD/tests/gui/fixtures/library-report.txt")" >"$place" &
    for _ in $(seq 300); do
        [ -s "$place" ] && break
        sleep 0.1
    done
    read -r left top width height < <(tr -d '\r' <"$place") || { echo "the report window did not show" >&2; exit 1; }
    import -window root -crop "${width}x${height}+${left}+${top}" +repage docs/report-window.png
    wineserver -k
    rm -f "$place"
    echo "docs/report-window.png"
}

for shot in "${shots[@]}"; do
    case "$shot" in
        velmora) velmora_shot ;;
        report) report_shot ;;
        *) echo "no such screenshot: $shot" >&2; exit 2 ;;
    esac
done
