#pragma once

#include <optional>
#include <string>
#include <vector>

#include "file_path.h"
#include "input_files.h"
#include "left_out.h"
#include "listed_wma.h"

// What the listing of its folder told of a WMA found there.
struct ListedFile {
    // Its identity (for UniqueInputsAt).
    FileIdentity identity;
    // What the look at its MP3 and its road take from the listing; none where
    // the listing cannot answer for the MP3's name (ListedWma).
    std::optional<ListedWma> wma;
};

// What a drop of files and folders gives to convert: the ".wma" files (any
// case) among the dropped files and inside the dropped folders and their
// subfolders, the playlists among them (PlaylistFormatOf: ".wpl", ".m3u"…),
// whose MP3 twins the batch makes at its end, and what was left out: how many
// other files (MP3s, hidden and system files and this program's own not
// counted), the folders that could not be listed and the given paths that
// could not be reached (each with the error), so that the report can say so.
// The paths are those of a drop on the window or those given to the program
// on its command line, full paths either way.
struct DroppedFiles {
    std::vector<FilePath> wmaFiles;
    // For each of them, whether it was found in a dropped folder rather than
    // dropped by itself.
    std::vector<bool> inFolder;
    // For each, what its folder's listing told of it: none for a file
    // dropped by itself.
    std::vector<std::optional<ListedFile>> listed;
    // The folders that were listed (the dropped ones and every subfolder
    // walked), in the order of the walk: the batch sweeps each.
    std::vector<FilePath> folders;
    // The playlists among them, in the order the WMA files come in.
    std::vector<FilePath> playlists;
    LeftOutOfDrop leftOut;
};

// Each folder's own files come first, then its subfolders, each in natural
// order; the dropped files themselves come before the dropped folders. A
// folder the user dropped is walked even when it is a link; inside it, links
// to folders are not followed (see KindOfFolderEntry). A given path whose
// attributes cannot be read (it no longer exists, or never did) is named in
// leftOut.missingPaths, in the order given.
// The paths given are made whole where they enter (PathGiven), a folder's
// under its long name (LongNameOf); what is found in the folders is the
// folders' paths joined with the names as listed. Each folder is listed once
// (ListFolder), and what its listing shows is all that is looked at: which
// WMAs it holds, and for each whether an entry stands at its MP3's name.
DroppedFiles CollectDroppedFiles(const std::vector<std::wstring>& paths);
