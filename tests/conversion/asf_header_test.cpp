/*
 * Reads ASF headers from byte strings and checks the sizes, play time and protection found in
 * them, and the verdict on a conversion that follows from them. Most inputs start from the real
 * header of a 180 s file, either with a whole object spliced in, where the helpers keep the
 * enclosing sizes in step, or with a single field overwritten, which leaves the sizes
 * contradicting each other on purpose. Properties read this way go into InputFacts beside the
 * file's actual size, and JudgeRun weighs both against what the converter reported. Each test
 * builds its own bytes, so the order of the tests doesn't matter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "asf_fixture.h"
#include "asf_header.h"
#include "run_verdict.h"
#include "verdict_printing.h"

namespace {

using namespace asf_fixture;

// A run that converted `convertedMs` of an input the converter said lasts `durationMs`.
RunText RunOf(std::uint64_t durationMs, std::uint64_t convertedMs) {
    // Holds only what the converter said. The length actually produced goes to JudgeRun
    // separately, as its third argument, and that is the one the verdict repeats: 72046 in the cut
    // case below, not the 72020 given here.
    RunText run;
    run.durationMs = durationMs;
    run.lastTimeMs = convertedMs;
    return run;
}

// The picture is stored as a descriptor value whose length field has two bytes. The value adds 35
// bytes around the filler, so `pictureSize` can be 65,500 at most before that length wraps.
std::string CoverArtObject(size_t pictureSize) {
    return ExtendedContentDescription({CoverPicture(pictureSize)});
}

TEST(AsfHeader, ReadsTheFilePropertiesOfARealFile) {
    const std::string start = FileStart();
    ASSERT_EQ(start.size(), 1024u);
    EXPECT_EQ(AsfHeaderSize(start), kHeaderSize);
    // The fixed start alone gives the full size, so a reader can fetch those few bytes first and
    // then knows how many more to ask for.
    EXPECT_EQ(AsfHeaderSize(start.substr(0, kAsfHeaderStartSize)), kHeaderSize);

    const auto properties = ReadAsfFileProperties(start);
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->fileSize, kFileSize);
    // Counted in units of 100 ns: 1831000000 / 10000 = 183100 ms, and taking off the preroll of
    // 3100 ms leaves the 180000 ms of PlayMs.
    EXPECT_EQ(properties->playDuration, 1831000000u);
    EXPECT_EQ(properties->prerollMs, 3100u);
    EXPECT_FALSE(properties->broadcast);
    EXPECT_EQ(properties->PlayMs(), 180000u);

    // The header's own bytes are enough.
    EXPECT_EQ(ReadAsfFileProperties(start.substr(0, kHeaderSize))->fileSize, kFileSize);

    // It carries no protection.
    const auto header = ReadAsfHeader(start);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->protection, AsfProtection::None);
}

TEST(AsfHeader, ACutFileKeepsDeclaringItsFullSize) {
    // A file cut after 40 % of its bytes starts with the same bytes.
    const InputFacts cut{kFileSize * 4 / 10, ReadAsfFileProperties(FileStart())};
    ASSERT_TRUE(cut.header);
    EXPECT_EQ(cut.header->fileSize, kFileSize);
    // The converter's own guess of 77500 ms would make 72046 ms look nearly complete. The header
    // declares more bytes than the file has, so the total comes from the header: 180000 ms, of
    // which 40 % is 72000.
    const RunVerdict verdict = JudgeRun(RunOf(77500, 72020), cut, 72046);
    EXPECT_EQ(verdict.kind, RunVerdict::Kind::Cut);
    EXPECT_EQ(verdict.totalMs, 180000u);
    EXPECT_EQ(verdict.convertedMs, 72046u);

    const InputFacts whole{kFileSize, ReadAsfFileProperties(FileStart())};
    // The output may run slightly over the declared time, here by 62 ms, and still count as whole.
    EXPECT_EQ(JudgeRun(RunOf(180000, 180040), whole, 180062).kind, RunVerdict::Kind::Whole);
}

TEST(AsfHeader, AStreamedFileDeclaresNoSizeNorPlayTime) {
    const auto properties = ReadAsfFileProperties(ReadFixture("sine_30s_streamed_head.wma"));
    ASSERT_TRUE(properties);
    EXPECT_TRUE(properties->broadcast);
    EXPECT_EQ(properties->fileSize, 0u);
    // Without a play time or a size to compare with, the 40 % of the bytes passed below can't show
    // a cut. Only the converter's 30000 ms is left as a measure: 30066 ms is whole, 12000 ms is
    // short.
    EXPECT_EQ(properties->PlayMs(), std::nullopt);
    // Its length is the converter's to tell.
    EXPECT_EQ(JudgeRun(RunOf(30000, 30040), {518956 * 4 / 10, properties}, 30066).kind,
              RunVerdict::Kind::Whole);
    EXPECT_EQ(JudgeRun(RunOf(30000, 30040), {518956 * 4 / 10, properties}, 12000).kind,
              RunVerdict::Kind::Short);
}

TEST(AsfHeader, OtherFilesAreNotAsf) {
    std::string wrongGuid = FileStart();
    // Flips one bit in the last of the GUID's 16 bytes, so a comparison that stops early would
    // still accept the file.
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
        EXPECT_FALSE(ReadAsfHeader(bytes).has_value());
    }
}

TEST(AsfHeader, TooFewBytesToHoldTheFileProperties) {
    const std::string start = FileStart();
    EXPECT_EQ(ReadAsfFileProperties(start.substr(0, kAsfHeaderStartSize)), std::nullopt);
    EXPECT_EQ(ReadAsfFileProperties(start.substr(0, kAfterFileProperties - 1)), std::nullopt);
    // The File Properties object takes bytes 30 to 133, so 134 bytes are just enough, even though
    // the header declares 494. One byte fewer cuts the object and gives nothing.
    EXPECT_TRUE(ReadAsfFileProperties(start.substr(0, kAfterFileProperties)));
}

// One field of the real header to overwrite: `width` bytes at offset `at` receive `value` in
// little-endian order. An object's size field lies 16 bytes after its start, behind the GUID.
struct DamageCase {
    const char* name;
    size_t at;  // where the damage goes
    size_t width;
    std::uint64_t value;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DamageCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedAsfHeader : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedAsfHeader, GivesNoProperties) {
    std::string header = FileStart();
    WriteLittleEndian(header, GetParam().at, GetParam().width, GetParam().value);
    // None of these may read past the bytes given, with or without the data
    // that follows the header.
    EXPECT_EQ(ReadAsfFileProperties(header), std::nullopt);
    // The two lengths test different limits. File properties of size 494 starting at 30 end at
    // 524: inside the 1,024 bytes of the first call but past the header, and past the end of this
    // shorter copy.
    const std::string copy = header.substr(0, kHeaderSize);
    EXPECT_EQ(ReadAsfFileProperties(copy), std::nullopt);
}

// Most values sit just beyond a limit: 103 is one less than the object's 104 bytes, 23 one less
// than the 24 of GUID and size. With 2^64 - 1, adding the offset 30 would wrap round to 29 and
// seem to lie inside the header.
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

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique.
// "object size of 2^64 - 1" becomes "object_size_of_2_64___1", so two cases that differ only in
// punctuation would collide.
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
    // The declared size is returned as it stands, not limited to the bytes at hand. Whoever uses
    // it to decide how much to read must set a bound of their own.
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

        // Text behind the header makes the string longer than the declared size, as in a real file
        // read past its header.
        const auto properties = ReadAsfFileProperties(header + "data after the header");
        ASSERT_TRUE(properties) << "cover at " << at;
        EXPECT_EQ(properties->fileSize, kFileSize);
        EXPECT_EQ(properties->PlayMs(), 180000u);
    }
    // Behind the picture, the properties need the picture's bytes read too.
    EXPECT_EQ(ReadAsfFileProperties(WithObjectAt(kFilePropertiesAt, cover).substr(0, 4096)),
              std::nullopt);
    // With the cover behind them, the properties stay at offset 30 and fit in the first 4,096
    // bytes, although the header as a whole is over 60,000 bytes long.
    EXPECT_TRUE(ReadAsfFileProperties(WithObjectAt(kAfterFileProperties, cover).substr(0, 4096)));
}

// Zero is not given as a play time: whatever comes to less than one whole millisecond after the
// preroll has no value. The broadcast flag overrides numbers that would otherwise give 180000, and
// the cases near 2^64 check that a preroll larger than the duration doesn't wrap into a huge time.
TEST(AsfHeader, PlayTimeLeavesOutThePreroll) {
    const std::uint64_t kMax64 = std::numeric_limits<std::uint64_t>::max();
    const struct {
        std::uint64_t playDuration;
        std::uint64_t prerollMs;
        bool broadcast;
        std::optional<std::uint64_t> ms;
    } cases[] = {
        {1831000000, 3100, false, 180000},
        {1831009999, 3100, false, 180000},  // a fraction of a millisecond dropped
        {1830999999, 3100, false, 179999},
        {10000, 0, false, 1},
        {9999, 0, false, std::nullopt},
        {31000000, 3100, false, std::nullopt},  // no more than the preroll
        {31010000, 3100, false, 1},
        {1000, 3100, false, std::nullopt},
        {0, 0, false, std::nullopt},
        {1831000000, 3100, true, std::nullopt},
        {kMax64, 0, false, kMax64 / 10000},
        {kMax64, kMax64, false, std::nullopt},
        {1831000000, kMax64, false, std::nullopt},
    };
    for (const auto& c : cases) {
        AsfFileProperties properties;
        properties.playDuration = c.playDuration;
        properties.prerollMs = c.prerollMs;
        properties.broadcast = c.broadcast;
        EXPECT_EQ(properties.PlayMs(), c.ms) << c.playDuration << " with preroll " << c.prerollMs;
    }
}

// Taggers place their tag before or after the File Properties, with a cover
// of any size: it never hides the properties.
TEST(AsfHeader, ATagBeforeOrAfterThePropertiesNeverHidesThem) {
    const std::vector<Descriptor> tag = {{Utf16Le(u"WM/AlbumArtist"), 0, Utf16Le(u"가수")},
                                         CoverPicture(20000),
                                         {Utf16Le(u"WM/Year"), 0, Utf16Le(u"2021")}};
    for (const size_t at : {kFilePropertiesAt, kAfterFileProperties}) {
        // The tag is a single object, so placed first it moves the File Properties back by its
        // whole size, more than 20,000 bytes.
        const auto header = ReadAsfHeader(WithObjectAt(at, ExtendedContentDescription(tag)));
        ASSERT_TRUE(header) << "at " << at;
        ASSERT_TRUE(header->properties) << "at " << at;
        EXPECT_EQ(header->properties->fileSize, kFileSize);
        EXPECT_EQ(header->protection, AsfProtection::None);
    }
}

TEST(AsfHeader, TellsEachKindOfProtection) {
    const struct {
        const char* name;
        std::string header;
        AsfProtection protection;
    } cases[] = {
        {"content encryption", WithObjectAt(kAfterFileProperties, ContentEncryptionObject()),
         AsfProtection::ContentEncryption},
        {"content encryption first", WithObjectAt(kFilePropertiesAt, ContentEncryptionObject()),
         AsfProtection::ContentEncryption},
        {"extended content encryption",
         WithObjectAt(kAfterFileProperties, ExtendedContentEncryptionObject()),
         AsfProtection::ExtendedContentEncryption},
        {"advanced content encryption in the header extension",
         WithObjectInHeaderExtension(AdvancedContentEncryptionObject()),
         AsfProtection::AdvancedContentEncryption},
        // Only inside the header extension does that object mean anything.
        {"advanced content encryption outside the header extension",
         WithObjectAt(kAfterFileProperties, AdvancedContentEncryptionObject()),
         AsfProtection::None},
        {"a cover in the header extension", WithObjectInHeaderExtension(CoverArtObject(3000)),
         AsfProtection::None},
    };
    for (const auto& c : cases) {
        const auto header = ReadAsfHeader(c.header + "data after the header");
        ASSERT_TRUE(header) << c.name;
        EXPECT_EQ(header->protection, c.protection) << c.name;
        // Protection doesn't hide the properties: a protected file still tells its play time.
        ASSERT_TRUE(header->properties) << c.name;
        EXPECT_EQ(header->properties->PlayMs(), 180000u) << c.name;
    }
}

TEST(AsfHeader, AProtectionObjectBeyondTheHeaderOrAfterADamagedObjectIsNotSeen) {
    // In the data after the header, the bytes of the object are no header object.
    std::string after = FileStart().substr(0, kHeaderSize) + ContentEncryptionObject();
    // The object starts at offset 494, exactly where the declared header ends, because this string
    // was joined without raising the header's size.
    EXPECT_EQ(ReadAsfHeader(after)->protection, AsfProtection::None);

    // An object that runs past the header ends the walk: the object behind it
    // cannot be found, and nothing is read past the bytes given.
    std::string damaged = WithObjectAt(kHeaderSize, ContentEncryptionObject());
    WriteLittleEndian(damaged, kHeaderExtensionAt + 16, 8, 1u << 30);
    const auto header = ReadAsfHeader(damaged);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->protection, AsfProtection::None);
    // The properties come before the damaged extension, so they were already found when the walk
    // ended.
    EXPECT_TRUE(header->properties);
}

TEST(AsfHeader, AHeaderExtensionWithSizesOfItsOwnIsReadWithinItsBytes) {
    const std::string protectedHeader =
        WithObjectInHeaderExtension(AdvancedContentEncryptionObject());
    // The extension starts with GUID and size (24 bytes), then 16 and 2 bytes of fixed fields,
    // then the four-byte data size at 134 + 42 = 176. Its data, here the inner object, begins at
    // 180.
    constexpr size_t kDataSizeAt = kHeaderExtensionAt + 24 + 16 + 2;
    // The inner object has 26 bytes, so a data size of 25 cuts it and an inner size of 27 overruns
    // the data by one. An extension of 24 + 21 bytes is one short of its 46 bytes of fixed fields.
    // A data size too large is cut down to the object's own bytes, which is why the protection is
    // still found there.
    const struct {
        const char* name;
        size_t at;
        size_t width;
        std::uint64_t value;
        AsfProtection protection;
    } cases[] = {
        {"data size beyond the object", kDataSizeAt, 4, 0xFFFFFFFF,
         AsfProtection::AdvancedContentEncryption},
        {"data size of zero", kDataSizeAt, 4, 0, AsfProtection::None},
        {"data size cutting the inner object", kDataSizeAt, 4, 25, AsfProtection::None},
        {"inner object of size zero", kDataSizeAt + 4 + 16, 8, 0, AsfProtection::None},
        {"inner object past the data", kDataSizeAt + 4 + 16, 8, 27, AsfProtection::None},
        {"extension too small for its fields", kHeaderExtensionAt + 16, 8, 24 + 21,
         AsfProtection::None},
    };
    for (const auto& c : cases) {
        std::string header = protectedHeader;
        WriteLittleEndian(header, c.at, c.width, c.value);
        const auto read = ReadAsfHeader(header);
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(read->protection, c.protection) << c.name;
        EXPECT_TRUE(read->properties) << c.name;
    }
}

}  // namespace
