#!/usr/bin/env bash
# The test fixture around every Windows test: "start" makes the Wine prefixes
# the tests name (at 96 and 144 pixels per inch) and a private Xvfb, and
# starts each prefix's server, its services and its desktop, "stop" ends what
# runs in those prefixes and the Xvfb. Started here, apart from the tests,
# those long-lived processes do not hold a test's output open (CTest would
# wait for them to end before it took the test as done).
#   wine_environment.sh start|stop <display file> <prefix>:<dpi>...
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
action=$1 display_file=$2
shift 2
case "$action" in
    start)
        for prefix in "$@"; do use_wine_prefix "${prefix%:*}" "${prefix##*:}"; done
        stop_private_display "$display_file"
        start_private_display "$display_file"
        use_private_display "$display_file"
        for prefix in "$@"; do
            export WINEPREFIX="${prefix%:*}"
            wineserver -p </dev/null >/dev/null 2>&1
            setsid wine explorer.exe /desktop=Default,1024x768 </dev/null >/dev/null 2>&1 &
            wine cmd.exe /c exit </dev/null >/dev/null 2>&1
        done
        ;;
    stop)
        for prefix in "$@"; do
            [ -d "${prefix%:*}" ] && WINEPREFIX="${prefix%:*}" wineserver -k 2>/dev/null || true
        done
        stop_private_display "$display_file"
        ;;
esac
