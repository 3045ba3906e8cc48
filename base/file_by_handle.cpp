/*
 * Works on files through Win32 handles, turning a failure of the rename, delete, attribute and
 * fact functions into the code GetLastError gives right after the call. Names of varying length
 * travel in byte vectors, laid out as a Win32 structure with the name running on past its end.
 * ReadFileFactsAt opens and closes a handle of its own, while the functions given a handle leave
 * it open for their caller.
 */
#include "file_by_handle.h"

#include <cstring>
#include <vector>

#include "file_path.h"
#include "path_call.h"
#include "path_text.h"

namespace {

// The longest path the extended form allows, with its ending null.
constexpr DWORD kLongestPath = 32768;

DWORD ResultOf(BOOL succeeded) { return succeeded ? 0 : GetLastError(); }

}  // namespace

DWORD RenameOpenFile(HANDLE file, const std::wstring& newPath, bool replaceExisting) {
    const size_t nameBytes = newPath.size() * sizeof(wchar_t);
    // The structure already counts one wchar_t of FileName, so adding the name's bytes leaves room
    // for a null after it, which the zeroed vector supplies.
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = replaceExisting ? TRUE : FALSE;
    info->RootDirectory = nullptr;
    // Counted in bytes, without the null: a path of 10 characters gives 20.
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(info->FileName, newPath.data(), nameBytes);
    return ResultOf(
        SetFileInformationByHandle(file, FileRenameInfo, info, static_cast<DWORD>(buffer.size())));
}

DWORD DeleteOpenFile(HANDLE file) {
    FILE_DISPOSITION_INFO disposition = {TRUE};
    return ResultOf(
        SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition));
}

DWORD SetOpenFileAttributes(HANDLE file, DWORD attributes) {
    // Times of zero stay as they are; attributes of zero would too, so no
    // attribute at all is written as FILE_ATTRIBUTE_NORMAL.
    FILE_BASIC_INFO basic = {};
    basic.FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
    return ResultOf(SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic));
}

DWORD ReadFileFacts(HANDLE file, FileFacts& facts) {
    BY_HANDLE_FILE_INFORMATION information = {};
    // On failure the caller's facts keep the values they had.
    if (!GetFileInformationByHandle(file, &information)) return GetLastError();
    facts.attributes = information.dwFileAttributes;
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 0x100000005.
    facts.index =
        static_cast<std::uint64_t>(information.nFileIndexHigh) << 32 | information.nFileIndexLow;
    facts.volume = information.dwVolumeSerialNumber;
    facts.size =
        static_cast<std::uint64_t>(information.nFileSizeHigh) << 32 | information.nFileSizeLow;
    facts.lastWriteTime = static_cast<std::uint64_t>(information.ftLastWriteTime.dwHighDateTime)
                              << 32 |
                          information.ftLastWriteTime.dwLowDateTime;
    return 0;
}

DWORD ReadFileFactsAt(const std::wstring& path, FileFacts& facts) {
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS.
    const ScopedHandle file(CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) return GetLastError();
    return ReadFileFacts(file.Get(), facts);
}

DWORD CurrentPathOf(HANDLE file, std::wstring& path) {
    // Wine fails the call, instead of giving the size it needs, when the
    // buffer is too small: the first holds the longest path there is.
    const std::optional<std::wstring> current = PathFromCall(
        [file](wchar_t* buffer, DWORD size) {
            return GetFinalPathNameByHandleW(file, buffer, size, FILE_NAME_NORMALIZED);
        },
        kLongestPath);
    if (!current) return GetLastError();
    // The system gives the extended form, whatever the length, which keeps
    // every name as it is.
    path = FilePath::OfWhole(*current).value_or(FilePath::AsGiven(*current)).ForCalls();
    return 0;
}

DWORD PathOnVolumeOf(HANDLE file, std::wstring& path) {
    std::vector<unsigned char> buffer(sizeof(FILE_NAME_INFO) + kLongestPath * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
    if (!GetFileInformationByHandleEx(file, FileNameInfo, info, static_cast<DWORD>(buffer.size())))
        return GetLastError();
    // The length is in bytes and the name need not end in a null, so the count is passed: 26 bytes
    // give 13 characters.
    path.assign(info->FileName, info->FileNameLength / sizeof(wchar_t));
    return 0;
}

ScopedHandle OpenToRead(const std::wstring& path) {
    return ScopedHandle(CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::string ReadAt(HANDLE file, std::uint64_t offset, size_t count) {
    // The offset goes with the call, so the read does not start from the handle's file pointer.
    // Offset 0x100000010 splits into Offset 0x10 and OffsetHigh 1.
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    std::string bytes(count, '\0');
    DWORD read = 0;
    // With an OVERLAPPED given, a read starting at the file's end fails instead of reading zero
    // bytes; both end as an empty string.
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(count), &read, &at)) read = 0;
    bytes.resize(read);
    return bytes;
}

std::uint64_t HandleBytes::Size() const {
    LARGE_INTEGER size = {};
    // An empty file and a failed call both give 0. A negative size is caught before the cast could
    // make it huge.
    if (!GetFileSizeEx(file_, &size) || size.QuadPart < 0) return 0;
    return static_cast<std::uint64_t>(size.QuadPart);
}
