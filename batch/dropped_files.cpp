/*
 * Sorts dropped paths into the WMA files to convert and a record of what was left out. The paths
 * are first split into files and folders; the files are taken first, then the folders are walked
 * depth first, a folder's own files before its subfolders, in natural order within each group.
 * Both ways end in TakeFile, which keeps a file or counts it, and the results gather in the one
 * DroppedFiles passed down by reference.
 */
#include "dropped_files.h"

#include <windows.h>

#include "folder_entry.h"
#include "long_path.h"
#include "natural_order.h"
#include "path_text.h"
#include "win32_error.h"

namespace {

// Attribute bits from Windows are handed on as they come, so these constants must equal the
// system's; a difference stops the build.
static_assert(kAttributeDirectory == FILE_ATTRIBUTE_DIRECTORY);
static_assert(kAttributeReparsePoint == FILE_ATTRIBUTE_REPARSE_POINT);

constexpr wchar_t kWmaExtension[] = L".wma";

bool IsFolder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

void TakeFile(const std::wstring& path, DroppedFiles& dropped) {
    if (HasExtension(path, kWmaExtension)) {
        dropped.wmaFiles.push_back(path);
    } else {
        ++dropped.leftOut.otherFiles;
    }
}

void NoteUnlisted(const std::wstring& folder, DWORD error, DroppedFiles& dropped) {
    dropped.leftOut.unlistedFolders.push_back({folder, error, SystemErrorText(error)});
}

void TakeFolder(const std::wstring& folder, DroppedFiles& dropped) {
    std::vector<std::wstring> files, folders;
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileExW(PathForFileCalls(JoinPath(folder, L"*")).c_str(), FindExInfoBasic, &found,
                         FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        // An empty drive root has not even "." in it.
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) NoteUnlisted(folder, error, dropped);
        return;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        // dwReserved0 holds the reparse tag, which has a meaning only when the attributes mark a
        // reparse point.
        switch (KindOfFolderEntry(found.dwFileAttributes, found.dwReserved0)) {
            case FolderEntry::File:
                files.push_back(JoinPath(folder, name));
                break;
            case FolderEntry::Folder:
                folders.push_back(JoinPath(folder, name));
                break;
            // Such an entry is neither taken, nor counted among the other files, nor named in the
            // report.
            case FolderEntry::Skipped:
                break;
        }
    } while (FindNextFileW(search, &found));
    // A listing that broke off is named too; what it gave is still taken.
    const DWORD end = GetLastError();
    // The error code is read before this call, which could overwrite it.
    FindClose(search);
    if (end != ERROR_NO_MORE_FILES) NoteUnlisted(folder, end, dropped);
    for (const std::wstring& file : InNaturalOrder(files)) TakeFile(file, dropped);
    // The search is closed by now, so the recursion keeps no handle open per level, however deep
    // the folders go.
    for (const std::wstring& subfolder : InNaturalOrder(folders)) TakeFolder(subfolder, dropped);
}

}  // namespace

DroppedFiles CollectDroppedFiles(const std::vector<std::wstring>& paths) {
    std::vector<std::wstring> files, folders;
    for (const std::wstring& path : paths) {
        const DWORD attributes = GetFileAttributesW(PathForFileCalls(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) continue;
        // A folder dropped by the user is taken even when it is a link.
        (IsFolder(attributes) ? folders : files).push_back(path);
    }
    DroppedFiles dropped;
    for (const std::wstring& file : InNaturalOrder(files)) TakeFile(file, dropped);
    for (const std::wstring& folder : InNaturalOrder(folders)) TakeFolder(folder, dropped);
    return dropped;
}
