/*
 * Reads a byte buffer as a chain of objects, each opening with a 16-byte GUID and a 64-bit
 * little-endian size that counts the whole object. AsfHeaderSize checks the outer object, then
 * ReadAsfHeader cuts the buffer to it and lets ForEachObject hand each inner object to a visitor
 * that fills an AsfHeader. A header extension goes through the same walker one level down. Where
 * objects repeat, the first File Properties and the first protection found win.
 */
#include "asf_header.h"

#include <array>

namespace {

using Guid = std::array<unsigned char, 16>;

// GUIDs as they lie in the file: the first three fields little-endian.
// 75B22630-668E-11CF-A6D9-00AA0062CE6C
constexpr Guid kHeaderObject = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
// 8CABDCA1-A947-11CF-8EE4-00C00C205365
constexpr Guid kFilePropertiesObject = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                        0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
// 2211B3FB-BD23-11D2-B4B7-00A0C955FC6E
constexpr Guid kContentEncryptionObject = {0xFB, 0xB3, 0x11, 0x22, 0x23, 0xBD, 0xD2, 0x11,
                                           0xB4, 0xB7, 0x00, 0xA0, 0xC9, 0x55, 0xFC, 0x6E};
// 298AE614-2622-4C17-B935-DAE07EE9289C
constexpr Guid kExtendedContentEncryptionObject = {0x14, 0xE6, 0x8A, 0x29, 0x22, 0x26, 0x17, 0x4C,
                                                   0xB9, 0x35, 0xDA, 0xE0, 0x7E, 0xE9, 0x28, 0x9C};
// 5FBF03B5-A92E-11CF-8EE3-00C00C205365
constexpr Guid kHeaderExtensionObject = {0xB5, 0x03, 0xBF, 0x5F, 0x2E, 0xA9, 0xCF, 0x11,
                                         0x8E, 0xE3, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
// 43058533-6981-49E6-9B74-AD12CB86D58C
constexpr Guid kAdvancedContentEncryptionObject = {0x33, 0x85, 0x05, 0x43, 0x81, 0x69, 0xE6, 0x49,
                                                   0x9B, 0x74, 0xAD, 0x12, 0xCB, 0x86, 0xD5, 0x8C};

constexpr size_t kObjectStartSize = 24;  // GUID and size
// The furthest field read ends at byte 88 + 4 = 92, so an object of this size covers every read
// below.
constexpr size_t kFilePropertiesSize = 104;
// The header extension's own fields before its objects: a reserved GUID, a
// reserved 16-bit field and the 32-bit size of the objects.
constexpr size_t kHeaderExtensionFieldsSize = 16 + 2 + 4;
constexpr std::uint32_t kBroadcastFlag = 1;

// Subtracts from the size rather than adding to `at`, so a large offset cannot wrap; too few bytes
// count as no match.
bool IsGuid(std::string_view bytes, size_t at, const Guid& guid) {
    if (bytes.size() < guid.size() || at > bytes.size() - guid.size()) return false;
    for (size_t i = 0; i < guid.size(); ++i) {
        if (static_cast<unsigned char>(bytes[at + i]) != guid[i]) return false;
    }
    return true;
}

// Does no bounds check: the caller must know that at + width lies within bytes. The bytes 68 00
// with width 2 give 0x0068 = 104.
std::uint64_t LittleEndian(std::string_view bytes, size_t at, size_t width) {
    std::uint64_t value = 0;
    // Starts at the highest byte, the most significant one, and stops after index 0 although i is
    // unsigned.
    for (size_t i = width; i-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Calls visit(guid position, object bytes) for each whole object in `objects`,
// in order, until one is malformed or runs past the bytes.
template <typename Visit>
void ForEachObject(std::string_view objects, Visit visit) {
    size_t at = 0;
    // `at` never passes the end, because each step is checked against the bytes left, so this
    // subtraction cannot wrap.
    while (objects.size() - at >= kObjectStartSize) {
        const std::uint64_t size = LittleEndian(objects, at + 16, 8);
        // A size of zero would keep the loop on the same object forever. The comparison is made in
        // 64 bits, so the casts below lose nothing where size_t has 32.
        if (size < kObjectStartSize || size > objects.size() - at) return;
        if (!visit(objects.substr(at, static_cast<size_t>(size)))) return;
        at += static_cast<size_t>(size);
    }
}

// Keeps the kind found first, whether it came from the header itself or from its extension.
void NoteProtection(AsfHeader& header, AsfProtection protection) {
    if (header.protection == AsfProtection::None) header.protection = protection;
}

// The objects inside a Header Extension object: only the protection of the
// advanced kind is looked for there.
void ReadHeaderExtension(std::string_view object, AsfHeader& header) {
    if (object.size() < kObjectStartSize + kHeaderExtensionFieldsSize) return;
    const std::uint64_t dataSize = LittleEndian(object, kObjectStartSize + 16 + 2, 4);
    std::string_view data = object.substr(kObjectStartSize + kHeaderExtensionFieldsSize);
    // A declared size larger than the object is ignored, since the view already ends with the
    // object; a smaller one leaves the trailing bytes out of the walk.
    if (dataSize < data.size()) data = data.substr(0, static_cast<size_t>(dataSize));
    ForEachObject(data, [&](std::string_view inner) {
        if (IsGuid(inner, 0, kAdvancedContentEncryptionObject))
            NoteProtection(header, AsfProtection::AdvancedContentEncryption);
        return true;
    });
}

}  // namespace

// A playDuration of 2,000,000,000 is 200,000 ms; with a preroll of 3,000 ms the result is 197,000.
// The comparison comes before the subtraction, which would otherwise wrap, and it also turns a
// duration of zero into none.
std::optional<std::uint64_t> AsfFileProperties::PlayMs() const {
    constexpr std::uint64_t kUnitsPerMs = 10000;
    const std::uint64_t playMs = playDuration / kUnitsPerMs;
    if (broadcast || prerollMs >= playMs) return std::nullopt;
    return playMs - prerollMs;
}

std::optional<std::uint64_t> AsfHeaderSize(std::string_view fileStart) {
    if (fileStart.size() < kAsfHeaderStartSize || !IsGuid(fileStart, 0, kHeaderObject))
        return std::nullopt;
    const std::uint64_t size = LittleEndian(fileStart, 16, 8);
    // ReadAsfHeader relies on this minimum: with a smaller size its second substr would start past
    // the end and throw.
    if (size < kAsfHeaderStartSize) return std::nullopt;
    return size;
}

std::optional<AsfHeader> ReadAsfHeader(std::string_view bytes) {
    const auto headerSize = AsfHeaderSize(bytes);
    if (!headerSize) return std::nullopt;
    // Only the header object's own bytes, however many more were read.
    const std::string_view objects =
        bytes
            .substr(0, *headerSize < bytes.size() ? static_cast<size_t>(*headerSize) : bytes.size())
            .substr(kAsfHeaderStartSize);

    AsfHeader header;
    ForEachObject(objects, [&](std::string_view object) {
        if (IsGuid(object, 0, kFilePropertiesObject)) {
            // A File Properties object too small for its fields is no header
            // this program can trust.
            if (object.size() < kFilePropertiesSize) return false;
            // Later File Properties objects are passed over, but the walk goes on to look for
            // protection.
            if (!header.properties) {
                AsfFileProperties properties;
                // Offsets count from the object's GUID, so they include the 24 bytes of its start.
                properties.fileSize = LittleEndian(object, 40, 8);
                properties.playDuration = LittleEndian(object, 64, 8);
                properties.prerollMs = LittleEndian(object, 80, 8);
                properties.broadcast = (LittleEndian(object, 88, 4) & kBroadcastFlag) != 0;
                header.properties = properties;
            }
        } else if (IsGuid(object, 0, kContentEncryptionObject)) {
            NoteProtection(header, AsfProtection::ContentEncryption);
        } else if (IsGuid(object, 0, kExtendedContentEncryptionObject)) {
            NoteProtection(header, AsfProtection::ExtendedContentEncryption);
        } else if (IsGuid(object, 0, kHeaderExtensionObject)) {
            ReadHeaderExtension(object, header);
        }
        return true;
    });
    // A valid outer object is enough for a result, even when no known object was found in it.
    return header;
}

std::optional<AsfFileProperties> ReadAsfFileProperties(std::string_view header) {
    const auto read = ReadAsfHeader(header);
    return read ? read->properties : std::nullopt;
}
