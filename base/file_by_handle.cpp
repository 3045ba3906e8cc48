#include "file_by_handle.h"

#include <cstring>
#include <vector>

namespace {

DWORD ResultOf(BOOL succeeded) { return succeeded ? 0 : GetLastError(); }

}  // namespace

DWORD RenameOpenFile(HANDLE file, const std::wstring& newPath) {
    const size_t nameBytes = newPath.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = FALSE;
    info->RootDirectory = nullptr;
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
    if (!GetFileInformationByHandle(file, &information)) return GetLastError();
    facts.attributes = information.dwFileAttributes;
    facts.index =
        static_cast<std::uint64_t>(information.nFileIndexHigh) << 32 | information.nFileIndexLow;
    facts.volume = information.dwVolumeSerialNumber;
    facts.size =
        static_cast<std::uint64_t>(information.nFileSizeHigh) << 32 | information.nFileSizeLow;
    return 0;
}
