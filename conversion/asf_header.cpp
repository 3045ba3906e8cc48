#include "asf_header.h"

#include <array>
#include <limits>

namespace {

using Guid = std::array<unsigned char, 16>;

// GUIDs as they lie in the file: the first three fields little-endian.
// 75B22630-668E-11CF-A6D9-00AA0062CE6C
constexpr Guid kHeaderObject = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
// 8CABDCA1-A947-11CF-8EE4-00C00C205365
constexpr Guid kFilePropertiesObject = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                        0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};

constexpr size_t kObjectStartSize = 24;  // GUID and size
constexpr size_t kFilePropertiesSize = 104;
constexpr std::uint32_t kBroadcastFlag = 1;

bool IsGuid(std::string_view bytes, size_t at, const Guid& guid) {
    if (bytes.size() < at + guid.size()) return false;
    for (size_t i = 0; i < guid.size(); ++i) {
        if (static_cast<unsigned char>(bytes[at + i]) != guid[i]) return false;
    }
    return true;
}

std::uint64_t LittleEndian(std::string_view bytes, size_t at, size_t width) {
    std::uint64_t value = 0;
    for (size_t i = width; i-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

}  // namespace

std::optional<int> AsfFileProperties::PlaySeconds() const {
    constexpr std::uint64_t kUnitsPerMs = 10000, kUnitsPerSecond = 10000000;
    if (broadcast || prerollMs > playDuration / kUnitsPerMs) return std::nullopt;
    const std::uint64_t seconds = (playDuration - prerollMs * kUnitsPerMs) / kUnitsPerSecond;
    if (seconds == 0 || seconds > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(seconds);
}

std::optional<std::uint64_t> AsfHeaderSize(std::string_view fileStart) {
    if (fileStart.size() < kAsfHeaderStartSize || !IsGuid(fileStart, 0, kHeaderObject))
        return std::nullopt;
    const std::uint64_t size = LittleEndian(fileStart, 16, 8);
    if (size < kAsfHeaderStartSize) return std::nullopt;
    return size;
}

std::optional<AsfFileProperties> ReadAsfFileProperties(std::string_view header) {
    const auto headerSize = AsfHeaderSize(header);
    if (!headerSize) return std::nullopt;
    // Only the header object's own bytes, however many more were read.
    const std::string_view objects = header.substr(
        0, *headerSize < header.size() ? static_cast<size_t>(*headerSize) : header.size());
    size_t at = kAsfHeaderStartSize;
    while (objects.size() - at >= kObjectStartSize) {
        const std::uint64_t size = LittleEndian(objects, at + 16, 8);
        if (size < kObjectStartSize || size > objects.size() - at) return std::nullopt;
        if (IsGuid(objects, at, kFilePropertiesObject)) {
            if (size < kFilePropertiesSize) return std::nullopt;
            AsfFileProperties properties;
            properties.fileSize = LittleEndian(objects, at + 40, 8);
            properties.playDuration = LittleEndian(objects, at + 64, 8);
            properties.prerollMs = LittleEndian(objects, at + 80, 8);
            properties.broadcast = (LittleEndian(objects, at + 88, 4) & kBroadcastFlag) != 0;
            return properties;
        }
        at += static_cast<size_t>(size);
    }
    return std::nullopt;
}
