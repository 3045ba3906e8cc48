// What tells a WMA's audio from its header: the Data Object after the header
// object, its size and a digest of its first and last 64 KB.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "asf_audio.h"
#include "asf_fixture.h"

namespace {

const std::string kDataObjectGuid(
    "\x36\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);

// The real header, then a Data Object holding the audio bytes.
std::string Wma(const std::string& audio, std::uint64_t declaredSize = 0) {
    const std::string header = asf_fixture::FileStart().substr(0, asf_fixture::kHeaderSize);
    return header + kDataObjectGuid +
           asf_fixture::LittleEndian(8, declaredSize != 0 ? declaredSize : 24 + audio.size()) +
           audio;
}

std::string Pattern(size_t size, char seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7 % 251);
    return bytes;
}

std::optional<AsfAudio> AudioOf(const std::string& bytes) {
    return ReadAsfAudio(BytesInMemory(bytes));
}

TEST(AsfAudio, TellsTheAudioApartFromTheHeader) {
    const std::string audio = Pattern(300 * 1024, 'a');
    const auto original = AudioOf(Wma(audio));
    ASSERT_TRUE(original);
    EXPECT_EQ(original->dataObjectSize, 24 + audio.size());

    // A header rewritten (a rating, a retag: here a byte of the file
    // properties) leaves the audio as it was.
    std::string retagged = Wma(audio);
    retagged[asf_fixture::kFilePropertiesAt + 40] ^= 0x55;
    EXPECT_EQ(AudioOf(retagged), original);

    const struct {
        const char* what;
        std::function<void(std::string&)> change;
    } changes[] = {
        {"a byte of the first 64 KB", [](std::string& a) { a[10] ^= 1; }},
        {"a byte of the last 64 KB", [](std::string& a) { a[a.size() - 10] ^= 1; }},
        {"one byte more", [](std::string& a) { a += 'x'; }},
    };
    for (const auto& c : changes) {
        std::string changed = audio;
        c.change(changed);
        EXPECT_FALSE(AudioOf(Wma(changed)) == original) << c.what;
    }
    // Between the two ends the digest does not look, by design.
    std::string middle = audio;
    middle[150 * 1024] ^= 1;
    EXPECT_EQ(AudioOf(Wma(middle)), original);
}

TEST(AsfAudio, SmallCutAndForeignFiles) {
    // Audio shorter than what the digest reads of either end.
    EXPECT_TRUE(AudioOf(Wma("tiny")));
    // A cut file: its Data Object declares more than the file holds.
    const auto cut = AudioOf(Wma(Pattern(1000, 'c'), 1u << 30));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->dataObjectSize, 1u << 30);
    // No Data Object after the header, or no ASF file at all.
    EXPECT_FALSE(AudioOf(asf_fixture::FileStart().substr(0, asf_fixture::kHeaderSize) + "text"));
    EXPECT_FALSE(AudioOf(asf_fixture::FileStart().substr(0, asf_fixture::kHeaderSize + 10)));
    EXPECT_FALSE(AudioOf("ID3 an MP3"));
    EXPECT_FALSE(AudioOf(""));
}

}  // namespace
