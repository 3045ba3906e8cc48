#pragma once

// What the listing of a WMA's folder showed, carried from the drop's walk
// to the look at its MP3 and to its road, so that neither looks up again what
// the listing answered. Under Wine a lookup of a name that does not exist
// searches the whole folder: one for each file would make a folder's cost grow
// with the square of its size. Portable.

#include <cstdint>
#include <optional>
#include <string>

// A folder entry as the listing showed it.
struct ListedEntry {
    std::wstring name;  // as listed: the spelling the file system keeps
    std::uint32_t attributes = 0;
    std::uint64_t size = 0;
    std::uint64_t lastWriteTime = 0;  // FILETIME: 100-ns ticks since 1601, UTC
};

// The WMA as its folder's listing showed it, and what stood at its output's
// name then. Given only where the listing answers for that name: a whole
// listing, and a name no short 8.3 name can stand for (one without '~'), or
// one the listing showed.
struct ListedWma {
    std::uint64_t size = 0;
    std::uint64_t lastWriteTime = 0;
    // The entry at the output's name, in any case (an MP3, a folder); none
    // where nothing stood there.
    std::optional<ListedEntry> atOutputName;
};

// Whether a listing that shows no entry of this name shows that none is
// there: a name with '~' may be another file's short name ("MY_S~XUH.mp3"
// for "My Song Remix.mp3"), which no listing of long names shows.
inline bool ListingAnswersForName(const std::wstring& name) {
    return name.find(L'~') == std::wstring::npos;
}
