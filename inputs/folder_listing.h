#pragma once

// A folder listed once: every entry with what the walk of a drop and the
// batch after it need of it, so that nothing is looked up again per file.
// The listing also gives each file's identity (its index on the volume), so
// that telling a file reached twice needs no file opened: under Wine, opening
// a file for its identity takes about half a millisecond (the volume's
// serial number is asked of another process).

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "file_path.h"
#include "listed_wma.h"

struct FolderListingEntry {
    ListedEntry entry;  // name, attributes, size, last-write time
    // The reparse tag, for a reparse point (see KindOfFolderEntry).
    std::uint32_t reparseTag = 0;
    // The file's index on the folder's volume; 0 where the file system gives none.
    std::uint64_t index = 0;
};

struct FolderListing {
    // Every entry but "." and "..", in the order listed.
    std::vector<FolderListingEntry> entries;
    // The folder's volume serial number, which its files share.
    std::uint32_t volume = 0;
    // Whether the folder could be opened for listing at all; 0, or the error.
    DWORD openError = 0;
    // 0 once every entry was listed; else the error that broke the listing
    // off (what it gave before is in entries).
    DWORD endError = 0;

    bool Whole() const { return openError == 0 && endError == 0; }
};

// Lists the folder in large batches of entries (64 KB a call), as
// FindFirstFileExW with FIND_FIRST_EX_LARGE_FETCH does, through the folder's
// handle (GetFileInformationByHandleEx, FileIdBothDirectoryInfo), which gives
// each file's index too. An empty drive root, which lists not even ".", is
// an empty folder.
FolderListing ListFolder(const FilePath& folder);
