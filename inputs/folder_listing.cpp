/*
 * Reads a folder through one open handle, batch after batch, and turns each variable-length record
 * into an entry. Failure to open ends up in openError and a later failure in endError, with the
 * entries read so far kept; nothing is thrown for either.
 */
#include "folder_listing.h"

#include <vector>

#include "scoped_handle.h"

namespace {

constexpr DWORD kListingBytes = 64 * 1024;
// Lets other programs read, write, rename or delete while the listing runs.
constexpr DWORD kAnySharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::uint64_t Ticks(const LARGE_INTEGER& time) { return static_cast<std::uint64_t>(time.QuadPart); }

// Whether the first call's error means a folder with nothing in it.
bool IsEmptyListing(DWORD error) {
    return error == ERROR_NO_MORE_FILES || error == ERROR_FILE_NOT_FOUND;
}

}  // namespace

FolderListing ListFolder(const FilePath& folder) {
    FolderListing listing;
    // Opening a directory with CreateFileW requires FILE_FLAG_BACKUP_SEMANTICS.
    const ScopedHandle handle(
        CreateFileW(folder.ForCalls().c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                    kAnySharing, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) {
        listing.openError = GetLastError();
        return listing;
    }
    BY_HANDLE_FILE_INFORMATION information = {};
    // If this fails the volume stays 0 and the listing goes on.
    if (GetFileInformationByHandle(handle.Get(), &information))
        listing.volume = information.dwVolumeSerialNumber;
    // DWORD-aligned, as the entries in it are.
    std::vector<DWORD> buffer(kListingBytes / sizeof(DWORD));
    // The first call starts from the beginning; later ones must use the plain class, or the same
    // first batch would come back each time.
    FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
    for (bool first = true;; first = false) {
        if (!GetFileInformationByHandleEx(handle.Get(), kind, buffer.data(), kListingBytes)) {
            const DWORD error = GetLastError();
            // Running out of files is the normal end. ERROR_FILE_NOT_FOUND means an empty folder
            // only on the first call; after that it is a real error.
            if (error != ERROR_NO_MORE_FILES && !(first && IsEmptyListing(error)))
                listing.endError = error;
            return listing;
        }
        kind = FileIdBothDirectoryInfo;
        const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data());
        for (size_t at = 0;;) {
            const auto* found = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes + at);
            // FileNameLength is in bytes and the name has no terminator: 10 bytes make 5
            // characters.
            std::wstring name(found->FileName, found->FileNameLength / sizeof(wchar_t));
            if (name != L"." && name != L"..") {
                FolderListingEntry entry;
                entry.entry = {std::move(name), found->FileAttributes,
                               static_cast<std::uint64_t>(found->EndOfFile.QuadPart),
                               Ticks(found->LastWriteTime)};
                // For a reparse point, the field of the extended attributes'
                // size holds its tag, as FindFirstFileW's dwReserved0 does.
                if ((found->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
                    entry.reparseTag = found->EaSize;
                entry.index = static_cast<std::uint64_t>(found->FileId.QuadPart);
                listing.entries.push_back(std::move(entry));
            }
            // Offsets are relative to the current record; 0 marks the last of this batch, and the
            // outer loop then asks for another.
            if (found->NextEntryOffset == 0) break;
            at += found->NextEntryOffset;
        }
    }
}
