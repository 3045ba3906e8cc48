#pragma once

// Real ASF headers for tests, and objects to splice into them: a tag, a cover
// picture, the objects that mark a file as copy-protected.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace asf_fixture {

using namespace std::string_literals;

// The real header of a 180 s WMA (tests/conversion/fixtures/README.md): a header
// object of 494 bytes whose first sub-object, at offset 30, is the File
// Properties object of 104 bytes, followed by a Header Extension object of 46
// bytes with no objects inside.
constexpr std::uint64_t kFileSize = 3101344;
constexpr size_t kHeaderSize = 494;
constexpr size_t kFilePropertiesAt = 30;
constexpr size_t kAfterFileProperties = 134;
constexpr size_t kHeaderExtensionAt = 134;

inline std::string ReadFixture(const char* name) {
    std::ifstream file(std::string(VELMORA_LOGIC_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The first 1,024 bytes of the 180 s WMA: its header and the start of its data.
inline std::string FileStart() { return ReadFixture("sine_180s_head.wma"); }

inline std::uint64_t ReadLittleEndian(const std::string& bytes, size_t at, size_t width) {
    std::uint64_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

inline void WriteLittleEndian(std::string& bytes, size_t at, size_t width, std::uint64_t value) {
    for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

inline std::string LittleEndian(size_t width, std::uint64_t value) {
    std::string bytes(width, '\0');
    WriteLittleEndian(bytes, 0, width, value);
    return bytes;
}

// UTF-16LE with its terminating zero, as ASF names and strings are stored.
inline std::string Utf16Le(std::u16string_view text) {
    std::string bytes;
    for (const char16_t c : text) bytes += LittleEndian(2, c);
    return bytes + LittleEndian(2, 0);
}

// An object: its GUID as it lies in the file, its size, its body.
inline std::string Object(const std::string& guid, const std::string& body) {
    return guid + LittleEndian(8, 24 + body.size()) + body;
}

// D2D0A440-E307-11D2-97F0-00A0C95EA850
const std::string kExtendedContentDescription =
    "\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50"s;
// 2211B3FB-BD23-11D2-B4B7-00A0C955FC6E
const std::string kContentEncryption =
    "\xFB\xB3\x11\x22\x23\xBD\xD2\x11\xB4\xB7\x00\xA0\xC9\x55\xFC\x6E"s;
// 298AE614-2622-4C17-B935-DAE07EE9289C
const std::string kExtendedContentEncryption =
    "\x14\xE6\x8A\x29\x22\x26\x17\x4C\xB9\x35\xDA\xE0\x7E\xE9\x28\x9C"s;
// 43058533-6981-49E6-9B74-AD12CB86D58C
const std::string kAdvancedContentEncryption =
    "\x33\x85\x05\x43\x81\x69\xE6\x49\x9B\x74\xAD\x12\xCB\x86\xD5\x8C"s;

// One descriptor of an Extended Content Description: its name, the type of
// its value (0 string, 1 bytes, 2 BOOL, 3 DWORD, 4 QWORD, 5 WORD), the value.
struct Descriptor {
    std::string name;  // as stored, usually Utf16Le(...)
    std::uint16_t type;
    std::string value;
};

inline std::string ExtendedContentDescription(const std::vector<Descriptor>& descriptors) {
    std::string body = LittleEndian(2, descriptors.size());
    for (const Descriptor& d : descriptors) {
        body += LittleEndian(2, d.name.size()) + d.name + LittleEndian(2, d.type) +
                LittleEndian(2, d.value.size()) + d.value;
    }
    return Object(kExtendedContentDescription, body);
}

// A JPEG cover of about `pictureSize` bytes as WM/Picture, as media players
// tag a file.
inline Descriptor CoverPicture(size_t pictureSize) {
    std::string jpeg = "\xFF\xD8\xFF\xE0";
    jpeg += std::string(pictureSize, '\x5A');
    jpeg += "\xFF\xD9";
    const std::string picture = std::string(1, '\x03') + LittleEndian(4, jpeg.size()) +
                                Utf16Le(u"image/jpeg") + Utf16Le(u"") + jpeg;
    return {Utf16Le(u"WM/Picture"), 1, picture};
}

// A Content Encryption object as a protected file carries it: its secret data,
// protection type "DRM", key and licence address, each after its length.
inline std::string ContentEncryptionObject() {
    const auto field = [](const std::string& value) {
        return LittleEndian(4, value.size()) + value;
    };
    return Object(kContentEncryption, field(std::string(16, '\x11')) + field("DRM"s + '\0') +
                                          field("key-1234"s + '\0') +
                                          field("http://licence.invalid/"s + '\0'));
}

inline std::string ExtendedContentEncryptionObject() {
    const std::string data = Utf16Le(u"<WRMHEADER version=\"2.0.0.0\"></WRMHEADER>");
    return Object(kExtendedContentEncryption, LittleEndian(4, data.size()) + data);
}

// One content encryption record count of zero: the object's presence tells.
inline std::string AdvancedContentEncryptionObject() {
    return Object(kAdvancedContentEncryption, LittleEndian(2, 0));
}

// The real header with another object inserted at `at`, a sub-object boundary;
// the header object's size and count of sub-objects grow to match.
inline std::string WithObjectAt(size_t at, const std::string& object) {
    std::string header = FileStart().substr(0, kHeaderSize);
    header.insert(at, object);
    WriteLittleEndian(header, 16, 8, header.size());
    WriteLittleEndian(header, 24, 4, ReadLittleEndian(header, 24, 4) + 1);
    return header;
}

// The real header with an object inserted at the end of its Header Extension
// object's data; that object's size and data size and the header's size grow
// to match.
inline std::string WithObjectInHeaderExtension(const std::string& object) {
    std::string header = FileStart().substr(0, kHeaderSize);
    constexpr size_t kDataSizeAt = kHeaderExtensionAt + 24 + 16 + 2, kDataAt = kDataSizeAt + 4;
    const std::uint64_t dataSize = ReadLittleEndian(header, kDataSizeAt, 4);
    header.insert(kDataAt + dataSize, object);
    WriteLittleEndian(header, kDataSizeAt, 4, dataSize + object.size());
    WriteLittleEndian(header, kHeaderExtensionAt + 16, 8,
                      ReadLittleEndian(header, kHeaderExtensionAt + 16, 8) + object.size());
    WriteLittleEndian(header, 16, 8, header.size());
    return header;
}

}  // namespace asf_fixture
