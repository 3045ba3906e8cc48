/*
 * Finds the Data Object right behind the ASF header object and reduces it to its declared size and
 * a digest of its head and tail. The size is kept as declared even when the file is shorter, while
 * the digest covers only bytes within the file.
 */
#include "asf_audio.h"

#include <algorithm>
#include <string_view>

#include "asf_header.h"
#include "digest.h"

namespace {

// The Data Object's GUID, 75B22636-668E-11CF-A6D9-00AA0062CE6C, as the file
// stores it, then its size.
constexpr std::string_view kDataObjectGuid(
    "\x36\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
constexpr size_t kObjectStartSize = 16 + 8;

std::uint64_t LittleEndian64(std::string_view bytes) {
    std::uint64_t value = 0;
    // Goes from the last byte to the first, since the lowest byte is stored first: 00 01 followed
    // by six zeros gives 256. Needs at least 8 bytes.
    for (size_t i = 8; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

}  // namespace

std::optional<AsfAudio> ReadAsfAudio(const ByteSource& file) {
    const auto headerSize = AsfHeaderSize(file.ReadAt(0, kAsfHeaderStartSize));
    if (!headerSize) return std::nullopt;
    const std::string start = file.ReadAt(*headerSize, kObjectStartSize);
    if (start.size() != kObjectStartSize ||
        std::string_view(start).substr(0, 16) != kDataObjectGuid)
        return std::nullopt;
    AsfAudio audio;
    audio.dataObjectSize = LittleEndian64(std::string_view(start).substr(16));
    // A cut file's object runs past its end: what is there is digested.
    const std::uint64_t fileSize = file.Size();
    // The declared size counts the 24 bytes of GUID and size too, so a smaller one is taken as 24.
    const std::uint64_t end =
        *headerSize + std::max<std::uint64_t>(audio.dataObjectSize, kObjectStartSize);
    // A huge declared size can wrap the sum around to less than headerSize; the object is then
    // taken to reach the end of the file.
    const std::uint64_t objectEnd = std::min(end < *headerSize ? fileSize : end, fileSize);
    const std::uint64_t headLength = std::min(kAsfAudioDigestedBytes, objectEnd - *headerSize);
    // The tail never starts before the head ends, so no byte is digested twice. For a 102,400-byte
    // object at 5,000, the head ends at 70,536 and the tail is the 36,864 bytes left, not 65,536.
    const std::uint64_t tailStart = std::max(
        *headerSize + headLength,
        objectEnd > kAsfAudioDigestedBytes ? objectEnd - kAsfAudioDigestedBytes : std::uint64_t{0});
    Digest digest;
    digest.Add(file.ReadAt(*headerSize, static_cast<size_t>(headLength)));
    if (objectEnd > tailStart)
        digest.Add(file.ReadAt(tailStart, static_cast<size_t>(objectEnd - tailStart)));
    audio.digest = digest.Value();
    return audio;
}
