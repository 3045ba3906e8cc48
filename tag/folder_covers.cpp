/*
 * Finds the picture file that a WMA's folder offers for it and returns its bytes. CoverFor takes
 * the folder's cached entry, lets FolderCoverName choose among the listed names, and reads the
 * chosen file. Whether the folder is one album is worked out only if that choice asks, because it
 * means opening every WMA there. The listing and that answer are kept per folder path, while the
 * picture is read again on each call.
 */
#include "folder_covers.h"

#include <windows.h>

#include <taglib/asffile.h>

#include "file_by_handle.h"
#include "folder_cover.h"
#include "handle_stream.h"
#include "path_text.h"
#include "tag_messages.h"
#include "tag_write_error.h"
#include "text_encoding.h"
#include "win32_error.h"
#include "wma_facts.h"

namespace {

// The names of the folder's files (not its folders), hidden ones included,
// as a media player hides its album art.
std::vector<std::wstring> FileNamesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileExW(JoinPath(folder, L"*").c_str(), FindExInfoBasic, &found,
                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    // A folder that cannot be listed looks like an empty one, and FolderAt keeps that empty list,
    // so it is not tried again.
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        // This also drops the "." and ".." entries.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// The album title of a WMA of the folder; none for one that cannot be read or
// made out, which is no failure of the others.
std::optional<std::string> AlbumOfFile(const std::wstring& path) {
    const ScopedHandle file = OpenToRead(path);
    if (!file) return std::nullopt;
    HandleStream stream(file.Get(), HandleStream::Access::Read);
    try {
        TagLib::ASF::File wma(&stream, false);
        // TagLib reports no read errors itself, so a title from a half-read file is caught only
        // through Failure().
        if (!wma.isValid() || wma.tag() == nullptr || stream.Failure() != 0) return std::nullopt;
        return AlbumOf(*wma.tag());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool FolderIsOneAlbum(const std::wstring& folder, const std::vector<std::wstring>& names) {
    std::vector<std::optional<std::string>> albums;
    for (const std::wstring& name : names) {
        // An unreadable WMA still adds an entry without a title, so that IsOneAlbum knows of it.
        if (HasExtension(name, L".wma")) albums.push_back(AlbumOfFile(JoinPath(folder, name)));
    }
    return IsOneAlbum(albums);
}

[[noreturn]] void FailToRead(const std::wstring& name, DWORD error) {
    throw TagWriteError(Win32Error(FolderCoverUnreadableText(WideToUtf8(name)), error).what() +
                        std::string("."));
}

TagLib::ByteVector ReadWhole(const std::wstring& folder, const std::wstring& name) {
    const ScopedHandle file = OpenToRead(JoinPath(folder, name));
    if (!file) FailToRead(name, GetLastError());
    HandleStream stream(file.Get(), HandleStream::Access::Read);
    const long size = stream.length();
    TagLib::ByteVector data = stream.readBlock(static_cast<unsigned long>(size));
    // Checked before the size, so that the system's own error code is the one reported; a failed
    // length() gives 0 and also ends here.
    if (stream.Failure() != 0) FailToRead(name, stream.Failure());
    // A file that shrank after length() gives fewer bytes without any error.
    if (data.size() != static_cast<unsigned long>(size)) FailToRead(name, ERROR_READ_FAULT);
    return data;
}

}  // namespace

FolderCovers::Folder& FolderCovers::FolderAt(const std::wstring& folderPath) {
    auto found = folders_.find(folderPath);
    if (found == folders_.end()) {
        found = folders_.emplace(folderPath, Folder{FileNamesIn(folderPath), std::nullopt}).first;
    }
    // The reference stays valid as more folders are added, since std::map does not move its
    // elements.
    return found->second;
}

std::optional<TagLib::ByteVector> FolderCovers::CoverFor(
    const std::wstring& wmaPath, const std::optional<std::string>& collectionId) {
    const std::wstring folderPath = FolderOf(wmaPath);
    Folder& folder = FolderAt(folderPath);
    const std::optional<std::wstring> name = FolderCoverName(folder.fileNames, collectionId, [&] {
        if (!folder.oneAlbum) folder.oneAlbum = FolderIsOneAlbum(folderPath, folder.fileNames);
        return *folder.oneAlbum;
    });
    if (!name) return std::nullopt;
    return ReadWhole(folderPath, *name);
}
