#include "file_kind.h"

#include "text_affixes.h"

namespace {

// Whether the bytes hold `what` at `at`; false where they end before.
bool HoldsAt(std::string_view bytes, size_t at, std::string_view what) {
    return bytes.size() >= at + what.size() && bytes.substr(at, what.size()) == what;
}

// An MPEG audio frame header begins with eleven set bits.
bool IsFrameSync(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0;
}

}  // namespace

FileKind KindOfNonAsfFile(std::string_view fileStart, std::uint64_t size) {
    if (size == 0) return FileKind::Empty;
    if (StartsWith(fileStart, "ID3") || IsFrameSync(fileStart)) return FileKind::Mp3;
    if (StartsWith(fileStart, "RIFF") && HoldsAt(fileStart, 8, "WAVE")) return FileKind::Wave;
    if (HoldsAt(fileStart, 4, "ftyp")) return FileKind::Mp4;
    if (StartsWith(fileStart, "fLaC")) return FileKind::Flac;
    if (StartsWith(fileStart, "OggS")) return FileKind::Ogg;
    return FileKind::Other;
}
