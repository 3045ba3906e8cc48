#!/usr/bin/env bash
# The test fixture around every Windows test: "start" makes the Wine prefixes
# the tests name (at 96 and 144 pixels per inch) and a private Xvfb, "stop"
# ends what runs in those prefixes and the Xvfb.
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
        ;;
    stop)
        for prefix in "$@"; do
            [ -d "${prefix%:*}" ] && WINEPREFIX="${prefix%:*}" wineserver -k 2>/dev/null || true
        done
        stop_private_display "$display_file"
        ;;
esac
