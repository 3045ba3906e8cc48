#!/usr/bin/env bash
# Wine does not hold paths to 260 characters, so a long path passed in the
# plain form works here and would fail on Windows. This runs the test that
# converts a file whose paths are long with Wine's trace of the file calls,
# and fails on any path of 248 characters or more that reached one of them
# without the extended-length prefix ("\\?\"). The converter's own arguments
# are checked by the test itself; Velmora's own calls and the test's are
# traced alike.
#   long_path_calls.sh <batch test program>
set -euo pipefail
test_program=$1
source "$(dirname "$0")/../../scripts/lib.sh"
use_wine_prefix "${WINEPREFIX:-$project_root/build/win32/wine-96dpi}" "${VELMORA_EXPECTED_DPI:-96}"
use_private_display "${VELMORA_DISPLAY_FILE:-$project_root/build/win32/x-display}"

# Every call that takes a path to a file or folder; GetFullPathNameW, which
# makes a path whole before it takes that form, is left out.
calls=""
for function in CreateFileW GetFileAttributesW GetFileAttributesExW FindFirstFileW FindFirstFileExW \
    DeleteFileW MoveFileExW MoveFileW CopyFileW CreateDirectoryW RemoveDirectoryW SetFileAttributesW \
    GetLongPathNameW GetShortPathNameW GetDiskFreeSpaceExW CreateHardLinkW; do
    calls+="KERNEL32.$function;kernelbase.$function;"
done
wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /d "$calls" /f >/dev/null 2>&1

trace=$(mktemp)
trap 'rm -f "$trace"; wine reg delete "HKCU\\Software\\Wine\\Debug" /v RelayInclude /f >/dev/null 2>&1 || true' EXIT
WINEDEBUG=+relay wine "$test_program" --gtest_filter='FileRoad.LongPathsConvertInTheExtendedForm' \
    2>"$trace"

# The wide strings of the traced calls, as the trace writes them: each "\"
# doubled, a character beyond ASCII as "\" and four hex digits, a string
# longer than the trace holds (278 ASCII characters: the test's names are
# ASCII) cut and followed by "...". Each is undone, a cut one marked long.
strings=$(grep -E '^[0-9a-f]+:Call (KERNEL32|kernelbase)\.' "$trace" |
    grep -oE 'L"([^"\\]|\\.)*"(\.\.\.)?' |
    perl -CS -ne 'chomp; $cut = s/\.\.\.$//; s/^L"//; s/"$//;
        s/\\(\\|[0-9a-f]{4}|.)/$1 eq "\\" ? "\\" : length($1) == 4 ? chr(hex($1)) : $1/ge;
        print(($cut || length($_) >= 248 ? "long " : "short "), $_, "\n")' || true)
plain=$(grep '^long ' <<<"$strings" | cut -c6- | grep -v '^\\\\?\\' || true)
long=$(grep -c '^long ' <<<"$strings" || true)
if [ "$long" -eq 0 ]; then
    echo "FAIL: the trace holds no long path: the test did not run as expected"
    exit 1
fi
if [ -n "$plain" ]; then
    echo "FAIL: long paths passed to file calls in the plain form:"
    sed 's/^/    /' <<<"$plain"
    exit 1
fi
echo "$long long paths passed to file calls, each in the extended-length form"
