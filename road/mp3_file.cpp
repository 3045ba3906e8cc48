/*
 * Finds the audio between an MP3's tags and passes its first bytes and its byte count to
 * Mp3LengthMs. The path overload only opens the file and leaves the rest to the handle overload.
 */
#include "mp3_file.h"

#include <string>

#include "file_by_handle.h"
#include "long_path.h"
#include "mp3_length.h"

std::optional<std::uint64_t> ReadMp3LengthMs(HANDLE file) {
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file, &size) || size.QuadPart <= 0) return std::nullopt;
    const auto fileSize = static_cast<std::uint64_t>(size.QuadPart);

    const std::uint64_t tagSize = Id3v2TagSize(ReadAt(file, 0, kId3v2HeaderSize));
    // A tag that fills the file leaves no audio, and the subtraction below would wrap around.
    if (tagSize >= fileSize) return std::nullopt;
    const std::string head = ReadAt(file, tagSize, kMp3HeadSize);
    std::uint64_t audioBytes = fileSize - tagSize;
    // The size check keeps the closing tag from overlapping the opening one. With 1,000,000 bytes,
    // a 2,000-byte opening tag and a 128-byte closing one, 997,872 remain.
    if (fileSize >= tagSize + kId3v1TagSize &&
        IsId3v1Tag(ReadAt(file, fileSize - kId3v1TagSize, kId3v1TagSize)))
        audioBytes -= kId3v1TagSize;
    return Mp3LengthMs(head, audioBytes);
}

std::optional<std::uint64_t> ReadMp3LengthMs(const std::wstring& path) {
    const ScopedHandle file = OpenToRead(PathForFileCalls(path));
    if (!file) return std::nullopt;
    return ReadMp3LengthMs(file.Get());
}
