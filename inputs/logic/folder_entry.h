#pragma once

// What the walk through a dropped folder does with each entry of a listing,
// decided from the entry's attributes and reparse tag alone (the values of
// WIN32_FIND_DATAW's dwFileAttributes and dwReserved0).

#include <cstdint>

// The attribute bits the decision reads, as the file system defines them.
inline constexpr std::uint32_t kAttributeDirectory = 0x10;
inline constexpr std::uint32_t kAttributeReparsePoint = 0x400;

enum class FolderEntry {
    File,     // taken if it is a WMA, else counted as left out
    Folder,   // walked into
    Skipped,  // a link to a folder: it could lead in circles, or far away
};

// Whether a reparse tag is one of the cloud files tags
// (IO_REPARSE_TAG_CLOUD, IO_REPARSE_TAG_CLOUD_1 to _F): folders a sync
// client keeps, whose files are the user's own.
bool IsCloudFilesTag(std::uint32_t reparseTag);

// A folder that is no reparse point is walked into, and so is a cloud files
// one; every other folder reparse point is skipped: symbolic links,
// junctions and tags not known here alike. (Under Wine a symbolic link to a
// folder has the tag 0.) The tag counts only with the reparse point bit.
FolderEntry KindOfFolderEntry(std::uint32_t attributes, std::uint32_t reparseTag);
