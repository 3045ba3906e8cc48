#pragma once

// Operations on a file through a handle held open to it, so that they act on
// that very file whatever its name is meanwhile. The handle needs DELETE
// access for the rename and the delete, FILE_WRITE_ATTRIBUTES for the
// attributes. Each gives the error code, 0 on success.

#include <windows.h>

#include <cstdint>
#include <string>

#include "byte_source.h"
#include "scoped_handle.h"

// Renames the file in one step; a file at the new path is replaced only when
// asked (and then only if the system lets it be deleted).
DWORD RenameOpenFile(HANDLE file, const std::wstring& newPath, bool replaceExisting = false);
DWORD DeleteOpenFile(HANDLE file);  // gone when the handle closes
DWORD SetOpenFileAttributes(HANDLE file, DWORD attributes);

struct FileFacts {
    DWORD attributes = 0;
    std::uint64_t index = 0;  // with the volume, the file's identity
    std::uint32_t volume = 0;
    std::uint64_t size = 0;
    std::uint64_t lastWriteTime = 0;  // FILETIME: 100-ns ticks since 1601, UTC
};
// 0 and the facts, or the error code.
DWORD ReadFileFacts(HANDLE file, FileFacts& facts);
// The same of the file or folder at a path, opened for its attributes only,
// which never conflicts with how others hold it.
DWORD ReadFileFactsAt(const std::wstring& path, FileFacts& facts);

// Where the file is now, as a full path (plain, or in the extended-length
// form when long): after its folder was renamed, the new path.
DWORD CurrentPathOf(HANDLE file, std::wstring& path);
// Where the file is now on its volume, without the drive ("\Music\01.mp3"):
// what the system tells also where it will not give the whole path (Wine,
// past MAX_PATH).
DWORD PathOnVolumeOf(HANDLE file, std::wstring& path);

// The file opened for reading, sharing everything, so that a file in use by
// any program still opens; no handle when it cannot be (GetLastError says why).
ScopedHandle OpenToRead(const std::wstring& path);
// Up to count bytes from the offset; fewer where the file ends, none on an error.
std::string ReadAt(HANDLE file, std::uint64_t offset, size_t count);

// A file held open, as a ByteSource for the readers of headers and frames.
class HandleBytes : public ByteSource {
public:
    explicit HandleBytes(HANDLE file) : file_(file) {}
    std::uint64_t Size() const override;
    std::string ReadAt(std::uint64_t offset, size_t count) const override {
        return ::ReadAt(file_, offset, count);
    }

private:
    HANDLE file_;
};
