#pragma once

// The sweep of what killed runs left in a folder (output_file.h lists the
// states a kill leaves). It deletes only files of this program's own names
// that are its own to delete, and never acts through a link: a reparse point
// at one of those names (a symbolic link, a junction) is left as it is.

#include <set>
#include <string>
#include <vector>

#include "leftover_names.h"

// A file the earlier way of keeping an old MP3 left hidden, which a sweep
// made visible where it is instead of deleting it, so that the user hears of
// it once: an old MP3, or a marker that is not empty.
struct ShownLeftover {
    std::wstring name;
    EarlierLeftover kind;
};

// What the earlier sweeps of a batch did, so that each folder is swept once.
class LeftoverSweep {
public:
    // Deletes what killed runs left in the folder: files of ours whose
    // process no longer runs, and the empty markers of the earlier way of
    // keeping an old MP3. An old MP3 that way left hidden, and a marker that
    // holds anything, are made visible where they are and never deleted. A
    // folder already swept in this batch is not looked at again.
    // folder: as file calls take it.
    std::vector<ShownLeftover> Sweep(const std::wstring& folder);

private:
    std::set<std::wstring> swept_;
};
