#pragma once

// Operations on a file through a handle held open to it, so that they act on
// that very file whatever its name is meanwhile. The handle needs DELETE
// access for the rename and the delete, FILE_WRITE_ATTRIBUTES for the
// attributes. Each gives the error code, 0 on success.

#include <windows.h>

#include <cstdint>
#include <string>

DWORD RenameOpenFile(HANDLE file, const std::wstring& newPath);  // never replaces a file
DWORD DeleteOpenFile(HANDLE file);                               // gone when the handle closes
DWORD SetOpenFileAttributes(HANDLE file, DWORD attributes);

struct FileFacts {
    DWORD attributes = 0;
    std::uint64_t index = 0;  // with the volume, the file's identity
    std::uint32_t volume = 0;
    std::uint64_t size = 0;
};
// 0 and the facts, or the error code.
DWORD ReadFileFacts(HANDLE file, FileFacts& facts);
