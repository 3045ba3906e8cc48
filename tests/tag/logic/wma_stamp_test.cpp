// The stamp an MP3 carries of its WMA: written into the tag, read back, and
// whether it is the stamp of a given WMA.

#include <gtest/gtest.h>

#include <taglib/id3v2framefactory.h>
#include <taglib/mpegfile.h>
#include <taglib/privateframe.h>

#include <functional>

#include "mp3_tag_file.h"
#include "stamp_frame.h"
#include "tag_test_support.h"
#include "wma_stamp.h"

namespace {

// Builds MP3s in memory, tags them and checks what the stamp readers say about them; no file is
// written. The tests start from the bytes of one fixture or from hand-filled stamps. Tagged bytes
// pass from Mp3With to StampOf, or to ReadMp3AsFound, which also reports the file's present state.
// The matching rules IsStampOf and IsStampOfAudio are tried on tables of cases, with times counted
// in 100 ns ticks.
constexpr std::uint64_t kSecond = 10'000'000;
constexpr std::uint64_t kHour = 3600 * kSecond;
// 2024-03-31 01:00:00 UTC, as FILETIME ticks.
constexpr std::uint64_t kTime = 133563276000000000;

const std::string kMp3 = VELMORA_LOGIC_FIXTURES "/mp3/sine_1s_mono.mp3";

// SaveMp3Tag works on the stream's own copy of the fixture, so each call starts from the same
// untouched MP3. The returned bytes outlive the stream.
TagLib::ByteVector Mp3With(TagLib::ID3v2::Tag& tag) {
    TagLib::ByteVectorStream mp3(FileBytes(kMp3));
    SaveMp3Tag(mp3, tag);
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
    // A reader that took the first private frame, or any frame of this length, would stop here and
    // miss the real stamp added after it.
    other->setData(TagLib::ByteVector(20, 'x'));
    // The tag owns the frame from here on and deletes it, so nothing here may.
    tag.addFrame(other);
    // This size is above 2,147,483,647, so it would come back wrong from a signed 32-bit field.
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
    // The owner name matches here, so it alone must not make a frame a stamp.
    frame->setData(TagLib::ByteVector(12, '\0'));  // not a stamp's size
    foreign.addFrame(frame);
    foreign.setTitle("Edited elsewhere");
    EXPECT_FALSE(StampOf(Mp3With(foreign)));

    TagLib::ID3v2::Tag empty;
    empty.setTitle("No stamp");
    EXPECT_FALSE(StampOf(Mp3With(empty)));
    // Bytes without any MP3 structure, and no bytes at all, must give no stamp rather than an
    // error.
    EXPECT_FALSE(StampOf(TagLib::ByteVector("not an mp3 at all")));
    EXPECT_FALSE(StampOf(TagLib::ByteVector()));
}

// Sets just the three fields IsStampOf is tried on; the audio fields keep their defaults.
Mp3Stamp Stamp(std::uint32_t recipe, std::uint64_t size, std::uint64_t time) {
    Mp3Stamp stamp;
    stamp.recipe = recipe;
    stamp.size = size;
    stamp.lastWriteTime = time;
    return stamp;
}

// Recipe and size must match exactly. The time may differ by up to 2 s, inclusive, either from the
// WMA's time or from that time moved one hour either way. A difference of 3598 s passes, being 2 s
// from an hour, while 3603 s and 7200 s fail.
TEST(Stamp, BelongsToTheWmaOfItsSizeAndTime) {
    const WmaStamp wma{1000, kTime};
    const struct {
        const char* what;
        Mp3Stamp inMp3;
        bool belongs;
    } cases[] = {
        {"the same", Stamp(kOutputRecipe, 1000, kTime), true},
        {"2 s later", Stamp(kOutputRecipe, 1000, kTime + 2 * kSecond), true},
        {"2 s earlier", Stamp(kOutputRecipe, 1000, kTime - 2 * kSecond), true},
        {"just over 2 s later", Stamp(kOutputRecipe, 1000, kTime + 2 * kSecond + 1), false},
        {"an hour later", Stamp(kOutputRecipe, 1000, kTime + kHour), true},
        {"an hour earlier, 2 s off", Stamp(kOutputRecipe, 1000, kTime - kHour + 2 * kSecond), true},
        {"an hour and 3 s later", Stamp(kOutputRecipe, 1000, kTime + kHour + 3 * kSecond), false},
        {"half an hour later", Stamp(kOutputRecipe, 1000, kTime + kHour / 2), false},
        {"two hours later", Stamp(kOutputRecipe, 1000, kTime + 2 * kHour), false},
        {"another size", Stamp(kOutputRecipe, 1001, kTime), false},
        {"an older recipe", Stamp(kOutputRecipe - 1, 1000, kTime), false},
        {"a newer recipe", Stamp(kOutputRecipe + 1, 1000, kTime), false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsStampOf(c.inMp3, wma), c.belongs) << c.what;
}

// An MP3 as Velmora leaves it, and as others may have changed it since.
TEST(Stamp, TellsVelmorasOwnMp3FromOneChangedSince) {
    const auto asFound = [](const TagLib::ByteVector& mp3) {
        TagLib::ByteVectorStream stream(mp3);
        return ReadMp3AsFound(stream);
    };
    // Builds the tag and the MP3 anew on each call, so comparing two results shows that the digest
    // depends on the content alone.
    const auto madeByVelmora = [] {
        TagLib::ID3v2::Tag tag;
        tag.setTitle(Utf8("제목"));
        tag.setArtist("Artist");
        AddStampFrame(tag, {1000, kTime, 5000, 77});
        return Mp3With(tag);
    };
    const TagLib::ByteVector mp3 = madeByVelmora();
    const Mp3AsFound ours = asFound(mp3);
    // The lines below dereference all three, so the test has to stop here if one is missing.
    ASSERT_TRUE(ours.stamp && ours.stamp->written && ours.now);
    EXPECT_TRUE(ours.IsVelmoras());
    EXPECT_EQ(ours.stamp->audioSize, 5000u);
    EXPECT_EQ(ours.stamp->audioDigest, 77u);
    // This measures the MP3's own audio, unlike the 5000 above, which is the WMA audio size given
    // to the stamp.
    EXPECT_EQ(ours.now->audioBytes, FileBytes(kMp3).size() - TagBytes(FileBytes(kMp3)))
        << "the audio after the tag, whatever tag it had before";
    EXPECT_EQ(asFound(madeByVelmora()).stamp->written->tagDigest, ours.stamp->written->tagDigest)
        << "the same tag, the same digest";

    // Applies one edit to a fresh copy of the stamped MP3, so the changes don't add up from case
    // to case.
    const auto edited = [&](const std::function<void(TagLib::MPEG::File&)>& edit) {
        TagLib::ByteVectorStream stream(mp3);
        {
            TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
            edit(file);
            // An edit that already saved the tag as ID3v2.4 is left so; saving again as ID3v2.3
            // would undo the very change under test.
            if (!stream.readOnly() && file.ID3v2Tag()->header()->majorVersion() != 4)
                file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3);
        }
        return asFound(*stream.data());
    };
    const struct {
        const char* what;
        std::function<void(TagLib::MPEG::File&)> edit;
        // Whether a stamp can still be read after the edit. IsVelmoras must be false either way: a
        // surviving stamp doesn't vouch for a changed tag.
        bool stamped;
    } changes[] = {
        {"the title edited", [](TagLib::MPEG::File& f) { f.ID3v2Tag()->setTitle("Edited"); }, true},
        {"a frame added", [](TagLib::MPEG::File& f) { f.ID3v2Tag()->setComment("Note"); }, true},
        {"saved as ID3v2.4",
         [](TagLib::MPEG::File& f) {
             f.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v4);
         },
         true},
        {"the stamp dropped", [](TagLib::MPEG::File& f) { f.ID3v2Tag()->removeFrames("PRIV"); },
         false},
    };
    for (const auto& c : changes) {
        const Mp3AsFound found = edited(c.edit);
        EXPECT_EQ(found.stamp.has_value(), c.stamped) << c.what;
        EXPECT_FALSE(found.IsVelmoras()) << c.what;
    }
    // Audio cut or added to after the tag.
    TagLib::ByteVector longer = mp3;
    // The tag and its stamp stay as they were; just the audio after them grows here and loses its
    // last 100 bytes below.
    longer.append(TagLib::ByteVector(417, '\0'));
    EXPECT_FALSE(asFound(longer).IsVelmoras());
    EXPECT_FALSE(asFound(mp3.mid(0, mp3.size() - 100)).IsVelmoras());

    // The earlier stamp recorded neither tag nor audio: it counts as Velmora's.
    const Mp3AsFound earlier = edited([](TagLib::MPEG::File& f) {
        for (TagLib::ID3v2::Frame* frame : f.ID3v2Tag()->frameList("PRIV")) {
            auto* stamp = dynamic_cast<TagLib::ID3v2::PrivateFrame*>(frame);
            TagLib::ByteVector data = stamp->data();
            // The first 20 bytes still read as a stamp, but without the written part. With nothing
            // to compare against, even the edited title below goes unnoticed.
            data.resize(20);
            // data is a copy, so the shortened bytes have to be put back into the frame.
            stamp->setData(data);
        }
        f.ID3v2Tag()->setTitle("Edited");
    });
    ASSERT_TRUE(earlier.stamp);
    EXPECT_FALSE(earlier.stamp->written);
    EXPECT_TRUE(earlier.IsVelmoras());
}

// Here the WMA's file size and time don't count: 1200 bytes and half an hour later still match,
// because recipe, audio size 900 and digest 42 agree. An audio size and digest of 0 mean unknown
// and match nothing.
TEST(Stamp, KnowsTheWmaByItsAudioWhenOnlyItsHeaderChanged) {
    Mp3Stamp stamp = Stamp(kOutputRecipe, 1000, kTime);
    stamp.audioSize = 900;
    stamp.audioDigest = 42;
    const struct {
        const char* what;
        WmaStamp wma;
        bool sameAudio;
    } cases[] = {
        {"retagged: other size and time, the same audio", {1200, kTime + kHour / 2, 900, 42}, true},
        {"other audio of the same size", {1000, kTime, 900, 43}, false},
        {"audio of another size", {1000, kTime, 901, 42}, false},
        {"audio that could not be told", {1000, kTime, 0, 0}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsStampOfAudio(stamp, c.wma), c.sameAudio) << c.what;
    Mp3Stamp earlier = Stamp(kOutputRecipe, 1000, kTime);
    // Size and time agree here, yet two unknown audios must not pass for the same audio.
    EXPECT_FALSE(IsStampOfAudio(earlier, {1000, kTime, 0, 0})) << "the earlier stamp tells nothing";
    // Changes the stamp the table above relies on, so this has to come after the loop.
    stamp.recipe = kOutputRecipe + 1;
    EXPECT_FALSE(IsStampOfAudio(stamp, {1200, kTime, 900, 42})) << "another recipe";
}

}  // namespace
