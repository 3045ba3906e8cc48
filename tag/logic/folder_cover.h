#pragma once

// Which picture of its folder a WMA without a picture of its own gets: the
// JPEG a media player keeps there for the WMA's album. Portable: the caller
// lists the folder and reads the files.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "AlbumArt_{<collection id>}_Large.jpg" when the WMA has a collection id
// (WM/WMCollectionID, see CollectionIdOf) and the folder holds that file;
// else "Folder.jpg" when the folder holds it and every WMA in the folder
// carries one same album title (folderIsOneAlbum, asked only then); else
// none. Names match without regard to case; the name given is the folder's
// own spelling of it.
std::optional<std::wstring> FolderCoverName(const std::vector<std::wstring>& folderFileNames,
                                            const std::optional<std::string>& collectionId,
                                            const std::function<bool()>& folderIsOneAlbum);

// Whether the album titles of a folder's WMAs (none where a WMA could not be
// read) are one title: every one there, the same, and not empty.
bool IsOneAlbum(const std::vector<std::optional<std::string>>& albums);
