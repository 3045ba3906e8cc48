#include "dropped_files.h"

#include <windows.h>

#include "natural_order.h"
#include "path_text.h"

namespace {

constexpr wchar_t kWmaExtension[] = L".wma";

bool IsFolder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
bool IsLink(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

void TakeFile(const std::wstring& path, DroppedFiles& dropped) {
    if (HasExtension(path, kWmaExtension)) {
        dropped.wmaFiles.push_back(path);
    } else {
        ++dropped.leftOut;
    }
}

void TakeFolder(const std::wstring& folder, DroppedFiles& dropped) {
    std::vector<std::wstring> files, folders;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(JoinPath(folder, L"*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (!IsFolder(found.dwFileAttributes)) {
            files.push_back(JoinPath(folder, name));
        } else if (!IsLink(found.dwFileAttributes)) {
            folders.push_back(JoinPath(folder, name));
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    for (const std::wstring& file : InNaturalOrder(files)) TakeFile(file, dropped);
    for (const std::wstring& subfolder : InNaturalOrder(folders)) TakeFolder(subfolder, dropped);
}

}  // namespace

DroppedFiles CollectDroppedFiles(const std::vector<std::wstring>& paths) {
    std::vector<std::wstring> files, folders;
    for (const std::wstring& path : paths) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) continue;
        // A folder dropped by the user is taken even when it is a link.
        (IsFolder(attributes) ? folders : files).push_back(path);
    }
    DroppedFiles dropped;
    for (const std::wstring& file : InNaturalOrder(files)) TakeFile(file, dropped);
    for (const std::wstring& folder : InNaturalOrder(folders)) TakeFolder(folder, dropped);
    return dropped;
}
