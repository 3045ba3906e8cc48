/*
 * Finds where the audio starts and how many bytes it spans, then leaves the length to Mp3LengthMs,
 * so a long file costs no more reading than a short one. ReadAt fetches the leading ID3v2 header,
 * the bytes after that tag, and the file's tail, where an ID3v1 tag would stand.
 */
#include "mp3_file.h"

#include <windows.h>

#include <string>

#include "mp3_length.h"
#include "scoped_handle.h"

namespace {

// Up to count bytes from the offset; fewer where the file ends.
std::string ReadAt(HANDLE file, std::uint64_t offset, size_t count) {
    LARGE_INTEGER position = {};
    position.QuadPart = static_cast<LONGLONG>(offset);
    std::string bytes(count, '\0');
    DWORD read = 0;
    // A failed seek or read yields an empty string, so callers see it as no bytes there.
    if (!SetFilePointerEx(file, position, nullptr, FILE_BEGIN) ||
        !ReadFile(file, bytes.data(), static_cast<DWORD>(count), &read, nullptr))
        read = 0;
    bytes.resize(read);
    return bytes;
}

}  // namespace

std::optional<std::uint64_t> ReadMp3LengthMs(const std::wstring& path) {
    const ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size = {};
    if (!file || !GetFileSizeEx(file.Get(), &size) || size.QuadPart <= 0) return std::nullopt;
    const auto fileSize = static_cast<std::uint64_t>(size.QuadPart);

    const std::uint64_t tagSize = Id3v2TagSize(ReadAt(file.Get(), 0, kId3v2HeaderSize));
    // This also keeps the subtraction below from wrapping.
    if (tagSize >= fileSize) return std::nullopt;
    const std::string head = ReadAt(file.Get(), tagSize, kMp3HeadSize);
    std::uint64_t audioBytes = fileSize - tagSize;
    if (fileSize >= tagSize + kId3v1TagSize &&
        IsId3v1Tag(ReadAt(file.Get(), fileSize - kId3v1TagSize, kId3v1TagSize)))
        audioBytes -= kId3v1TagSize;
    return Mp3LengthMs(head, audioBytes);
}
