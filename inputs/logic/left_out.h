#pragma once

// What a drop of files and folders (or the paths given to the program) gave
// that is not converted, for the report to tell.

#include <cstdint>
#include <string>
#include <vector>

// A folder of a drop whose entries could not be listed, so that none of its
// files was taken.
struct UnlistedFolder {
    std::wstring path;
    std::uint32_t errorCode = 0;
    std::string reason;  // the system's text for the error (UTF-8), may be empty
};

// A path given to convert that names nothing the system could reach: a file
// or folder gone since, a name mistyped on the command line, a drive not
// ready; its attributes could not be read.
struct MissingPath {
    std::wstring path;
    std::uint32_t errorCode = 0;
    std::string reason;  // the system's text for the error (UTF-8), may be empty
};

// What a drop gave that is not converted.
struct LeftOutOfDrop {
    // Files that are no WMA, leaving out MP3s, hidden and system files and
    // this program's own: none of them is what the user meant to convert.
    int otherFiles = 0;
    std::vector<UnlistedFolder> unlistedFolders;
    std::vector<MissingPath> missingPaths;

    bool Nothing() const {
        return otherFiles == 0 && unlistedFolders.empty() && missingPaths.empty();
    }
};
