// The stamp an MP3 carries of its WMA: written into the tag, read back, and
// whether it is the stamp of a given WMA.

#include <gtest/gtest.h>

#include <taglib/privateframe.h>

#include "mp3_tag_file.h"
#include "stamp_frame.h"
#include "tag_test_support.h"
#include "wma_stamp.h"

namespace {

// The round trips run in memory: Mp3With saves a tag into a copy of the fixture's bytes and
// StampOf parses the result, so the fixture on disk stays unchanged. Both helpers exchange plain
// bytes, and each stream lives for one call. The matching test needs no MP3 and compares Mp3Stamp
// values with one WmaStamp directly. Times count in 100 ns ticks, 10,000,000 to the second.
constexpr std::uint64_t kSecond = 10'000'000;
constexpr std::uint64_t kHour = 3600 * kSecond;
// 2024-03-31 01:00:00 UTC, as FILETIME ticks.
constexpr std::uint64_t kTime = 133563276000000000;

const std::string kMp3 = VELMORA_LOGIC_FIXTURES "/mp3/sine_1s_mono.mp3";

TagLib::ByteVector Mp3With(TagLib::ID3v2::Tag& tag) {
    TagLib::ByteVectorStream mp3(FileBytes(kMp3));
    SaveMp3Tag(mp3, tag);
    // Copied out here, because the stream that owns the data ends with this call.
    return *mp3.data();
}

std::optional<Mp3Stamp> StampOf(const TagLib::ByteVector& mp3) {
    TagLib::ByteVectorStream stream(mp3);
    return ReadStamp(stream);
}

TEST(Stamp, IsReadBackFromTheMp3) {
    TagLib::ID3v2::Tag tag;
    // A frame of another program's with the same size comes first.
    auto* other = new TagLib::ID3v2::PrivateFrame();
    other->setOwner("Other");
    other->setData(TagLib::ByteVector(20, 'x'));
    // The tag owns the frame from here on and deletes it, so the test must not.
    tag.addFrame(other);
    // The size is above 2,147,483,647, so reading it back as a signed 32-bit number would fail the
    // test. The recipe is not passed in, yet must come back as kOutputRecipe.
    AddStampFrame(tag, {4'000'000'123, kTime});
    const std::optional<Mp3Stamp> stamp = StampOf(Mp3With(tag));
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->recipe, kOutputRecipe);
    EXPECT_EQ(stamp->size, 4'000'000'123u);
    EXPECT_EQ(stamp->lastWriteTime, kTime);
}

TEST(Stamp, IsNoneWithoutVelmorasFrame) {
    TagLib::ID3v2::Tag foreign;
    auto* frame = new TagLib::ID3v2::PrivateFrame();
    frame->setOwner("Velmora");
    frame->setData(TagLib::ByteVector(12, '\0'));  // not a stamp's size
    foreign.addFrame(frame);
    foreign.setTitle("Edited elsewhere");
    EXPECT_FALSE(StampOf(Mp3With(foreign)));

    TagLib::ID3v2::Tag empty;
    empty.setTitle("No stamp");
    EXPECT_FALSE(StampOf(Mp3With(empty)));
    // Bytes without a tag, or no bytes at all, must give an empty result, not an exception.
    EXPECT_FALSE(StampOf(TagLib::ByteVector("not an mp3 at all")));
    EXPECT_FALSE(StampOf(TagLib::ByteVector()));
}

TEST(Stamp, BelongsToTheWmaOfItsSizeAndTime) {
    const WmaStamp wma{1000, kTime};
    // A time matches when it is off by zero or one hour, either way, give or take 2 s inclusive:
    // 3598 s earlier passes, 3603 s later does not. Size and recipe must be equal.
    const struct {
        const char* what;
        Mp3Stamp inMp3;
        bool belongs;
    } cases[] = {
        {"the same", {kOutputRecipe, 1000, kTime}, true},
        {"2 s later", {kOutputRecipe, 1000, kTime + 2 * kSecond}, true},
        {"2 s earlier", {kOutputRecipe, 1000, kTime - 2 * kSecond}, true},
        {"just over 2 s later", {kOutputRecipe, 1000, kTime + 2 * kSecond + 1}, false},
        {"an hour later", {kOutputRecipe, 1000, kTime + kHour}, true},
        {"an hour earlier, 2 s off", {kOutputRecipe, 1000, kTime - kHour + 2 * kSecond}, true},
        {"an hour and 3 s later", {kOutputRecipe, 1000, kTime + kHour + 3 * kSecond}, false},
        {"half an hour later", {kOutputRecipe, 1000, kTime + kHour / 2}, false},
        {"two hours later", {kOutputRecipe, 1000, kTime + 2 * kHour}, false},
        {"another size", {kOutputRecipe, 1001, kTime}, false},
        {"an older recipe", {kOutputRecipe - 1, 1000, kTime}, false},
        {"a newer recipe", {kOutputRecipe + 1, 1000, kTime}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsStampOf(c.inMp3, wma), c.belongs) << c.what;
}

}  // namespace
