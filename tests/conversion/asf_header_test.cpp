#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "asf_header.h"
#include "run_verdict.h"

namespace {

using namespace std::string_literals;

// The real header of a 180 s WMA (tests/conversion/fixtures/README.md): a header
// object of 494 bytes whose first sub-object, at offset 30, is the File
// Properties object of 104 bytes.
constexpr std::uint64_t kFileSize = 3101344;
constexpr size_t kHeaderSize = 494;
constexpr size_t kFilePropertiesAt = 30;
constexpr size_t kAfterFileProperties = 134;

std::string ReadFixture(const char* name) {
    std::ifstream file(std::string(VELMORA_LOGIC_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string FileStart() { return ReadFixture("sine_180s_head.wma"); }

std::uint64_t ReadLittleEndian(const std::string& bytes, size_t at, size_t width) {
    std::uint64_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

void WriteLittleEndian(std::string& bytes, size_t at, size_t width, std::uint64_t value) {
    for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

std::string LittleEndian(size_t width, std::uint64_t value) {
    std::string bytes(width, '\0');
    WriteLittleEndian(bytes, 0, width, value);
    return bytes;
}

std::string Utf16Le(std::u16string_view text) {
    std::string bytes;
    for (const char16_t c : text) bytes += LittleEndian(2, c);
    return bytes + LittleEndian(2, 0);
}

// An Extended Content Description object holding a JPEG cover of about
// `pictureSize` bytes as WM/Picture, as media players tag a file.
std::string CoverArtObject(size_t pictureSize) {
    std::string jpeg = "\xFF\xD8\xFF\xE0";
    jpeg += std::string(pictureSize, '\x5A');
    jpeg += "\xFF\xD9";
    const std::string picture = std::string(1, '\x03') + LittleEndian(4, jpeg.size()) +
                                Utf16Le(u"image/jpeg") + Utf16Le(u"") + jpeg;
    const std::string name = Utf16Le(u"WM/Picture");
    const std::string descriptors = LittleEndian(2, 1) + LittleEndian(2, name.size()) + name +
                                    LittleEndian(2, 1) + LittleEndian(2, picture.size()) + picture;
    // D2D0A440-E307-11D2-97F0-00A0C95EA850
    const std::string guid = "\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50"s;
    return guid + LittleEndian(8, 24 + descriptors.size()) + descriptors;
}

// The real header with another object inserted at `at`, a sub-object boundary;
// the header object's size and count of sub-objects grow to match.
std::string WithObjectAt(size_t at, const std::string& object) {
    std::string header = FileStart().substr(0, kHeaderSize);
    header.insert(at, object);
    WriteLittleEndian(header, 16, 8, header.size());
    WriteLittleEndian(header, 24, 4, ReadLittleEndian(header, 24, 4) + 1);
    return header;
}

TEST(AsfHeader, ReadsTheFilePropertiesOfARealFile) {
    const std::string start = FileStart();
    ASSERT_EQ(start.size(), 1024u);
    EXPECT_EQ(AsfHeaderSize(start), kHeaderSize);
    EXPECT_EQ(AsfHeaderSize(start.substr(0, kAsfHeaderStartSize)), kHeaderSize);

    const auto properties = ReadAsfFileProperties(start);
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->fileSize, kFileSize);
    EXPECT_EQ(properties->playDuration, 1831000000u);
    EXPECT_EQ(properties->prerollMs, 3100u);
    EXPECT_FALSE(properties->broadcast);
    EXPECT_EQ(properties->PlaySeconds(), 180);

    // The header's own bytes are enough.
    EXPECT_EQ(ReadAsfFileProperties(start.substr(0, kHeaderSize))->fileSize, kFileSize);
}

TEST(AsfHeader, ACutFileKeepsDeclaringItsFullSize) {
    // A file cut after 40 % of its bytes starts with the same bytes.
    const InputFacts cut{kFileSize * 4 / 10, ReadAsfFileProperties(FileStart())};
    ASSERT_TRUE(cut.header);
    EXPECT_EQ(cut.header->fileSize, kFileSize);
    const RunVerdict verdict = JudgeRun({77, 72, 1}, cut);
    EXPECT_EQ(verdict.kind, RunVerdict::Kind::Cut);
    EXPECT_EQ(verdict.totalSeconds, 180);
    EXPECT_EQ(verdict.convertedSeconds, 72);

    const InputFacts whole{kFileSize, ReadAsfFileProperties(FileStart())};
    EXPECT_EQ(JudgeRun({180, 180, 0}, whole).kind, RunVerdict::Kind::Whole);
}

TEST(AsfHeader, AStreamedFileDeclaresNoSizeNorPlayTime) {
    const auto properties = ReadAsfFileProperties(ReadFixture("sine_30s_streamed_head.wma"));
    ASSERT_TRUE(properties);
    EXPECT_TRUE(properties->broadcast);
    EXPECT_EQ(properties->fileSize, 0u);
    EXPECT_EQ(properties->PlaySeconds(), std::nullopt);
    EXPECT_EQ(JudgeRun({30, 30, 0}, {518956 * 4 / 10, properties}).kind, RunVerdict::Kind::Whole);
}

TEST(AsfHeader, OtherFilesAreNotAsf) {
    std::string wrongGuid = FileStart();
    wrongGuid[15] ^= 1;
    const std::string notAsf[] = {
        "",
        "ID3\x04\x00\x00\x00\x00\x00\x00"s + std::string(100, '\0'),
        "RIFF\x24\x08\x00\x00WAVEfmt "s + std::string(100, '\0'),
        "ffmpeg version 7.1.5 Copyright (c) 2000-2026 the FFmpeg developers\r\n",
        std::string(1024, '\0'),
        wrongGuid,
        // The header's start cut short.
        FileStart().substr(0, kAsfHeaderStartSize - 1),
    };
    for (const std::string& bytes : notAsf) {
        EXPECT_EQ(AsfHeaderSize(bytes), std::nullopt)
            << testing::PrintToString(bytes.substr(0, 16));
        EXPECT_EQ(ReadAsfFileProperties(bytes), std::nullopt);
    }
}

TEST(AsfHeader, TooFewBytesToHoldTheFileProperties) {
    const std::string start = FileStart();
    EXPECT_EQ(ReadAsfFileProperties(start.substr(0, kAsfHeaderStartSize)), std::nullopt);
    EXPECT_EQ(ReadAsfFileProperties(start.substr(0, kAfterFileProperties - 1)), std::nullopt);
    EXPECT_TRUE(ReadAsfFileProperties(start.substr(0, kAfterFileProperties)));
}

struct DamageCase {
    const char* name;
    size_t at;  // where the damage goes
    size_t width;
    std::uint64_t value;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedAsfHeader : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedAsfHeader, GivesNoProperties) {
    std::string header = FileStart();
    WriteLittleEndian(header, GetParam().at, GetParam().width, GetParam().value);
    // None of these may read past the bytes given, with or without the data
    // that follows the header.
    EXPECT_EQ(ReadAsfFileProperties(header), std::nullopt);
    const std::string copy = header.substr(0, kHeaderSize);
    EXPECT_EQ(ReadAsfFileProperties(copy), std::nullopt);
}

const DamageCase kDamageCases[] = {
    {"header size below its own start", 16, 8, kAsfHeaderStartSize - 1},
    {"header size ending inside the file properties", 16, 8, kAfterFileProperties - 1},
    {"file properties running past the header", kFilePropertiesAt + 16, 8, kHeaderSize},
    {"file properties of size zero", kFilePropertiesAt + 16, 8, 0},
    {"file properties too small for their fields", kFilePropertiesAt + 16, 8, 103},
    {"object size below an object's start", kFilePropertiesAt + 16, 8, 23},
    {"object size of 2^64 - 1", kFilePropertiesAt + 16, 8,
     std::numeric_limits<std::uint64_t>::max()},
    {"file properties no longer there", kFilePropertiesAt, 1, 0x00},
};

std::string CaseName(const testing::TestParamInfo<DamageCase>& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Headers, DamagedAsfHeader, testing::ValuesIn(kDamageCases), CaseName);

TEST(AsfHeader, AHeaderSizeBeyondTheBytesReadUsesTheBytesRead) {
    std::string header = FileStart();
    WriteLittleEndian(header, 16, 8, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(AsfHeaderSize(header), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(ReadAsfFileProperties(header)->fileSize, kFileSize);
}

TEST(AsfHeader, FindsTheFilePropertiesBeforeOrAfterCoverArt) {
    const std::string cover = CoverArtObject(60000);
    for (const size_t at : {kFilePropertiesAt, kAfterFileProperties}) {
        const std::string header = WithObjectAt(at, cover);
        ASSERT_GT(header.size(), 60000u);
        // The header's start tells how many bytes to read for all of it.
        EXPECT_EQ(AsfHeaderSize(header.substr(0, kAsfHeaderStartSize)), header.size());

        const auto properties = ReadAsfFileProperties(header + "data after the header");
        ASSERT_TRUE(properties) << "cover at " << at;
        EXPECT_EQ(properties->fileSize, kFileSize);
        EXPECT_EQ(properties->PlaySeconds(), 180);
    }
    // Behind the picture, the properties need the picture's bytes read too.
    EXPECT_EQ(ReadAsfFileProperties(WithObjectAt(kFilePropertiesAt, cover).substr(0, 4096)),
              std::nullopt);
    EXPECT_TRUE(ReadAsfFileProperties(WithObjectAt(kAfterFileProperties, cover).substr(0, 4096)));
}

TEST(AsfHeader, PlaySecondsLeaveOutThePreroll) {
    const std::uint64_t kMax64 = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t kMaxInt = std::numeric_limits<int>::max();
    const struct {
        std::uint64_t playDuration;
        std::uint64_t prerollMs;
        bool broadcast;
        std::optional<int> seconds;
    } cases[] = {
        {1831000000, 3100, false, 180},
        {1839999999, 3100, false, 180},  // whole seconds, never rounded up
        {1830999999, 3100, false, 179},
        {10000000, 0, false, 1},
        {9999999, 0, false, std::nullopt},
        {31000000, 3100, false, std::nullopt},  // no more than the preroll
        {1000, 3100, false, std::nullopt},
        {0, 0, false, std::nullopt},
        {1831000000, 3100, true, std::nullopt},
        {kMaxInt * 10000000, 0, false, std::numeric_limits<int>::max()},
        {(kMaxInt + 1) * 10000000, 0, false, std::nullopt},
        {kMax64, 0, false, std::nullopt},
        {kMax64, kMax64, false, std::nullopt},
        {1831000000, kMax64, false, std::nullopt},
    };
    for (const auto& c : cases) {
        AsfFileProperties properties;
        properties.playDuration = c.playDuration;
        properties.prerollMs = c.prerollMs;
        properties.broadcast = c.broadcast;
        EXPECT_EQ(properties.PlaySeconds(), c.seconds)
            << c.playDuration << " with preroll " << c.prerollMs;
    }
}

}  // namespace
