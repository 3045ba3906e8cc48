#include "dropped_files.h"

#include <windows.h>

#include <algorithm>

#include "folder_entry.h"
#include "leftover_names.h"
#include "long_path.h"
#include "natural_order.h"
#include "path_text.h"
#include "playlist_format.h"
#include "win32_error.h"

namespace {

static_assert(kAttributeDirectory == FILE_ATTRIBUTE_DIRECTORY);
static_assert(kAttributeReparsePoint == FILE_ATTRIBUTE_REPARSE_POINT);

constexpr wchar_t kWmaExtension[] = L".wma";
constexpr wchar_t kMp3Extension[] = L".mp3";

bool IsFolder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// Files a folder of music holds beside its WMAs that nobody meant to
// convert: MP3s (converted ones among them), hidden and system files (a
// media player's Folder.jpg and desktop.ini), and this program's own.
bool IsNoneOfTheUsersConcern(const std::wstring& path, DWORD attributes) {
    const std::wstring name = FileNameOf(path);
    return HasExtension(name, kMp3Extension) ||
           (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0 ||
           OwnFileProcess(name) || EarlierLeftoverOf(name);
}

void TakeFile(const FilePath& path, DWORD attributes, bool inFolder, DroppedFiles& dropped) {
    const std::wstring name = path.Name();
    if (HasExtension(name, kWmaExtension)) {
        dropped.wmaFiles.push_back(path);
        dropped.inFolder.push_back(inFolder);
    } else if (PlaylistFormatOf(name)) {
        dropped.playlists.push_back(path);
    } else if (!IsNoneOfTheUsersConcern(name, attributes)) {
        ++dropped.leftOut.otherFiles;
    }
}

struct FoundFile {
    FilePath path;
    DWORD attributes;
};

std::vector<FoundFile> FilesInNaturalOrder(std::vector<FoundFile> files) {
    std::stable_sort(files.begin(), files.end(), [](const FoundFile& a, const FoundFile& b) {
        return NaturalLess(a.path.Shown(), b.path.Shown());
    });
    return files;
}

std::vector<FilePath> FoldersInNaturalOrder(std::vector<FilePath> folders) {
    std::stable_sort(folders.begin(), folders.end(), [](const FilePath& a, const FilePath& b) {
        return NaturalLess(a.Shown(), b.Shown());
    });
    return folders;
}

void NoteUnlisted(const FilePath& folder, DWORD error, DroppedFiles& dropped) {
    dropped.leftOut.unlistedFolders.push_back({folder.Shown(), error, SystemErrorText(error)});
}

// Every path found by listing is the folder's joined with the name as
// listed: never made whole again, so that "앨범." stays "앨범.", not the
// "앨범" beside it.
void TakeFolder(const FilePath& folder, DroppedFiles& dropped) {
    std::vector<FoundFile> files;
    std::vector<FilePath> folders;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(folder.Joined(L"*").ForCalls().c_str(), FindExInfoBasic,
                                           &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        // An empty drive root has not even "." in it.
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) NoteUnlisted(folder, error, dropped);
        return;
    }
    dropped.folders.push_back(folder);
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        switch (KindOfFolderEntry(found.dwFileAttributes, found.dwReserved0)) {
            case FolderEntry::File:
                files.push_back({folder.Joined(name), found.dwFileAttributes});
                break;
            case FolderEntry::Folder:
                folders.push_back(folder.Joined(name));
                break;
            case FolderEntry::Skipped:
                break;
        }
    } while (FindNextFileW(search, &found));
    // A listing that broke off is named too; what it gave is still taken.
    const DWORD end = GetLastError();
    FindClose(search);
    if (end != ERROR_NO_MORE_FILES) NoteUnlisted(folder, end, dropped);
    for (const FoundFile& file : FilesInNaturalOrder(files))
        TakeFile(file.path, file.attributes, true, dropped);
    for (const FilePath& subfolder : FoldersInNaturalOrder(folders)) TakeFolder(subfolder, dropped);
}

}  // namespace

DroppedFiles CollectDroppedFiles(const std::vector<std::wstring>& paths) {
    DroppedFiles dropped;
    std::vector<FoundFile> files;
    std::vector<FilePath> folders;
    for (const std::wstring& given : paths) {
        const FilePath path = PathGiven(given);
        const DWORD attributes = GetFileAttributesW(path.ForCalls().c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = GetLastError();
            dropped.leftOut.missingPaths.push_back({given, error, SystemErrorText(error)});
            continue;
        }
        // A folder dropped by the user is taken even when it is a link.
        if (IsFolder(attributes)) {
            folders.push_back(path);
        } else {
            files.push_back({path, attributes});
        }
    }
    for (const FoundFile& file : FilesInNaturalOrder(files))
        TakeFile(file.path, file.attributes, false, dropped);
    for (const FilePath& folder : FoldersInNaturalOrder(folders)) TakeFolder(folder, dropped);
    return dropped;
}
