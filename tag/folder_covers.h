#pragma once

// The album pictures of a batch's folders, for WMAs without a picture of
// their own (the rule is FolderCoverName's). Each folder is listed once, and
// its WMAs' album titles are read once, when the first WMA of the folder
// needs them. One per batch, used by one thread.

#include <taglib/tbytevector.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

class FolderCovers {
public:
    FolderCovers() = default;
    FolderCovers(const FolderCovers&) = delete;
    FolderCovers& operator=(const FolderCovers&) = delete;

    // The picture file the WMA's folder keeps for it, read whole; none when
    // the folder keeps none for it (or cannot be listed). Raises
    // TagWriteError when there is one that cannot be read.
    std::optional<TagLib::ByteVector> CoverFor(const std::wstring& wmaPath,
                                               const std::optional<std::string>& collectionId);

private:
    struct Folder {
        std::vector<std::wstring> fileNames;
        std::optional<bool> oneAlbum;  // read when first asked
    };
    Folder& FolderAt(const std::wstring& folderPath);

    std::map<std::wstring, Folder> folders_;
};
