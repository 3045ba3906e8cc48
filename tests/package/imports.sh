#!/usr/bin/env bash
# Checks the functions a shipped program imports against its list (one
# "DLL!Function  minimum" a line): every import must be listed, and no listed
# minimum may be a Windows later than 7. Wine exports every function of every
# version, so a program that imports a Windows 8 function still runs under
# it; and a DLL name says nothing of the version either. An entry the program
# no longer imports is reported, not failed on.
#   imports.sh <objdump> <program> <list>
set -euo pipefail
objdump=$1 program=$2 list=$3

# The import tables as objdump prints them: a "DLL Name:" line, then after
# the "Hint/Ord Member-Name" header one line per function (address, hint,
# name) until a blank line. A function imported by ordinal alone has no name.
imports=$("$objdump" -p "$program" | awk '
    /^\tDLL Name: / { dll = $3; next }
    /Hint\/Ord/ { listing = 1; next }
    listing && NF == 0 { listing = 0 }
    listing { print (NF >= 3 ? dll "!" $3 : dll "!#" $2) }' | sort -u)
[ -n "$imports" ] || { echo "FAIL: no imports read from $program"; exit 1; }

entries=$(grep -v '^[[:space:]]*\(#\|$\)' "$list")
failures=0
# DLL names are compared without regard to case, as Windows loads them.
key() { awk -F'!' '{ print tolower($1) "!" $2 }'; }
listed=$(awk '{ print $1 }' <<<"$entries" | key | sort -u)
unlisted=$(comm -23 <(key <<<"$imports" | sort -u) <(echo "$listed"))
if [ -n "$unlisted" ]; then
    echo "FAIL: $(basename "$program") imports functions that $(basename "$list") does not list"
    echo "(look up each one's minimum supported client and add it):"
    sed 's/^/    /' <<<"$unlisted"
    failures=1
fi
too_new=$(awk 'NF < 3 || $2 != "Windows" || ($3 != "XP" && $3 != "Vista" && $3 != "7")' <<<"$entries")
if [ -n "$too_new" ]; then
    echo "FAIL: entries without a minimum of Windows XP, Vista or 7:"
    sed 's/^/    /' <<<"$too_new"
    failures=1
fi
gone=$(comm -13 <(key <<<"$imports" | sort -u) <(echo "$listed"))
[ -z "$gone" ] || { echo "Listed but not imported (yet):"; sed 's/^/    /' <<<"$gone"; }

[ "$failures" = 0 ] || exit 1
echo "$(basename "$program"): $(wc -l <<<"$imports") imported functions, all listed, none newer than Windows 7"
