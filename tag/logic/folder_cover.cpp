/*
 * Chooses, by name alone, the picture file that stands for an album. The names come from the
 * caller's listing and nothing here touches the disk. Whether the folder is one album arrives as a
 * callback, so that question is asked only once a Folder.jpg has turned up.
 */
#include "folder_cover.h"

#include <algorithm>

namespace {

wchar_t AsciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? c + (L'a' - L'A') : c; }

// The names sought are ASCII, so ASCII folding compares them as the file
// system does.
bool SameName(std::wstring_view a, std::wstring_view b) {
    // The sizes are compared first because std::equal, given three iterators, reads as many
    // characters from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](wchar_t x, wchar_t y) { return AsciiLower(x) == AsciiLower(y); });
}

std::optional<std::wstring> Find(const std::vector<std::wstring>& names, std::wstring_view sought) {
    for (const std::wstring& name : names) {
        if (SameName(name, sought)) return name;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::wstring> FolderCoverName(const std::vector<std::wstring>& folderFileNames,
                                            const std::optional<std::string>& collectionId,
                                            const std::function<bool()>& folderIsOneAlbum) {
    if (collectionId) {
        const std::wstring id(collectionId->begin(), collectionId->end());
        if (auto found = Find(folderFileNames, L"AlbumArt_" + id + L"_Large.jpg")) return found;
    }
    auto folderPicture = Find(folderFileNames, L"Folder.jpg");
    if (folderPicture && folderIsOneAlbum()) return folderPicture;
    return std::nullopt;
}

bool IsOneAlbum(const std::vector<std::optional<std::string>>& albums) {
    // The later titles are compared with the front one, so only that one needs these checks: {"X",
    // none} fails below because none differs from "X".
    if (albums.empty() || !albums.front() || albums.front()->empty()) return false;
    return std::all_of(albums.begin(), albums.end(), [&](const std::optional<std::string>& album) {
        return album == albums.front();
    });
}
