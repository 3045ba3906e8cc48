#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "mp3_length.h"

namespace {

using namespace std::string_literals;

std::string ReadMp3(const std::string& name) {
    std::ifstream file(std::string(VELMORA_LOGIC_FIXTURES) + "/mp3/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The length as the road reads it: the tag's header, the bytes behind the
// tag, the file's last bytes.
std::optional<std::uint64_t> LengthInPieces(const std::string& file, std::uint64_t fileSize) {
    const std::uint64_t tag = Id3v2TagSize(file.substr(0, kId3v2HeaderSize));
    std::uint64_t audioBytes = fileSize - tag;
    if (file.size() == fileSize && IsId3v1Tag(file.substr(file.size() - kId3v1TagSize)))
        audioBytes -= kId3v1TagSize;
    return Mp3LengthMs(file.substr(static_cast<size_t>(tag), kMp3HeadSize), audioBytes);
}

// MP3s as Debian's converter writes them with this program's options
// (tests/conversion/fixtures/README.md); the long ones cut after their first
// 4 KB of audio, with the size of the whole file.
struct RealMp3 {
    const char* name;
    std::uint64_t fileSize;
    std::uint64_t tagSize;
    std::uint64_t lengthMs;
};

const RealMp3 kRealMp3s[] = {
    // Info header: 40 frames of 1152 samples at 44.1 kHz.
    {"sine_1s_mono.mp3", 17203, 68, 1044},
    {"sine_1s_id3v1.mp3", 17322, 59, 1044},
    // 8 kHz input: MPEG-2.5 frames of 576 samples at 64 kbit/s.
    {"sine_1s_8khz.mp3", 10413, 45, 1152},
    // A copied cover makes the tag large.
    {"cover_10s_head.mp3", 167869, 6956, 10031},
    // No Info header: the size at a constant 128 kbit/s.
    {"stereo_30s_cbr_noxing_head.mp3", 480698, 45, 30040},
    // MPEG-2 at a variable rate: only the frame count tells.
    {"vbr_30s_22khz_head.mp3", 34263, 45, 30066},
    {"stereo_30s_11khz_head.mp3", 242042, 45, 30145},
};

void PrintTo(const RealMp3& m, std::ostream* out) { *out << m.name; }

class RealMp3Length : public testing::TestWithParam<RealMp3> {};

TEST_P(RealMp3Length, IsReadFromItsFrames) {
    const RealMp3& m = GetParam();
    const std::string file = ReadMp3(m.name);
    ASSERT_FALSE(file.empty()) << m.name;
    EXPECT_EQ(Id3v2TagSize(file), m.tagSize);
    EXPECT_EQ(LengthInPieces(file, m.fileSize), m.lengthMs);
    if (file.size() == m.fileSize) EXPECT_EQ(Mp3FileLengthMs(file), m.lengthMs);
}

std::string CaseName(const testing::TestParamInfo<RealMp3>& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, RealMp3Length, testing::ValuesIn(kRealMp3s), CaseName);

TEST(Mp3Length, Id3v2TagSizeComesFromTheTagsOwnHeader) {
    const struct {
        const char* name;
        std::string header;
        std::uint64_t size;
    } cases[] = {
        {"v2.3", "ID3\x03\x00\x00\x00\x00\x00\x3A"s, 68},
        {"syncsafe bytes", "ID3\x03\x00\x00\x00\x00\x36\x3A"s, 10 + 0x36 * 128 + 0x3A},
        {"largest", "ID3\x04\x00\x00\x7F\x7F\x7F\x7F"s, 10 + 0x0FFFFFFF},
        {"v2.4 with a footer", "ID3\x04\x00\x10\x00\x00\x01\x00"s, 10 + 128 + 10},
        {"not syncsafe", "ID3\x03\x00\x00\x00\x00\x80\x3A"s, 0},
        {"no tag", "\xFF\xFB\x90\x64\x00\x00\x00\x00\x00\x00"s, 0},
        {"too few bytes", "ID3\x03\x00\x00\x00\x00\x00"s, 0},
        {"nothing", "", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Id3v2TagSize(c.header), c.size) << c.name;
}

TEST(Mp3Length, AnId3v1TagAtTheEndIsNoAudio) {
    const std::string file = ReadMp3("sine_1s_id3v1.mp3");
    EXPECT_TRUE(IsId3v1Tag(file.substr(file.size() - kId3v1TagSize)));
    const std::string plain = ReadMp3("sine_1s_mono.mp3");
    EXPECT_FALSE(IsId3v1Tag(plain.substr(plain.size() - kId3v1TagSize)));
    EXPECT_FALSE(IsId3v1Tag("TAG"));

    // Counted as audio, the tag would make a file without an Info header longer.
    const std::string head = ReadMp3("stereo_30s_cbr_noxing_head.mp3").substr(45);
    EXPECT_EQ(Mp3LengthMs(head, 480698 - 45), 30040u);
    EXPECT_EQ(Mp3LengthMs(head, 480698 - 45 + 128), 30048u);
}

// The first frame of the 8 kHz file is an Info frame at 128 kbit/s; the
// audio frames behind it are at 64.
TEST(Mp3Length, AnInfoFrameWithoutACountIsPassedForTheAudiosRate) {
    const std::string file = ReadMp3("sine_1s_8khz.mp3");
    std::string audio = file.substr(45);
    ASSERT_EQ(audio.substr(4 + 9, 4), "Info");
    audio[4 + 9 + 7] &= ~1;  // no frame count
    EXPECT_EQ(Mp3LengthMs(audio, audio.size()), 1152u);
    // The Info frame's own rate would halve it.
    EXPECT_NE(Mp3LengthMs(audio, audio.size()), 576u);
}

// A frame of MPEG-1 stereo at 128 kbit/s, 44.1 kHz: 417 bytes, or 418 padded.
std::string Frame(size_t size = 417, char fill = '\0') {
    std::string frame = "\xFF\xFB\x90\x64"s;
    frame.resize(size, fill);
    return frame;
}

TEST(Mp3Length, AVbriHeaderCountsTheFrames) {
    std::string frame = Frame();
    frame.replace(36, 4, "VBRI");
    frame.replace(36 + 14, 4, "\x00\x00\x03\xE8"s);  // 1000 frames
    EXPECT_EQ(Mp3LengthMs(frame + Frame() + Frame(), 3 * 417), 1000u * 1152 * 1000 / 44100);
}

TEST(Mp3Length, HostileBytesNeverGiveALength) {
    std::string countOfZero = Frame();
    countOfZero.replace(36, 12, "Xing\x00\x00\x00\x01\x00\x00\x00\x00"s);
    std::string falseSync = "\xFF\xFB\x90\x64junk"s + std::string(500, 'j');
    const struct {
        const char* name;
        std::string bytes;
        std::uint64_t audioBytes;
    } cases[] = {
        {"nothing", "", 0},
        {"no frame", std::string(4096, '\0'), 4096},
        {"a frame running past the audio", Frame(), 416},
        {"the audio ending before the frame", Frame() + Frame(), 100},
        {"a frame count of zero", countOfZero + Frame(), 2 * 417},
        {"a sync without a frame after it", falseSync, falseSync.size()},
        {"free format", "\xFF\xFB\x00\x64"s + std::string(413, '\0') + "\xFF\xFB\x00\x64"s, 834},
        {"forbidden rate", "\xFF\xFB\xF0\x64"s + std::string(1000, '\0'), 1004},
        {"reserved sample rate", "\xFF\xFB\x9C\x64"s + std::string(1000, '\0'), 1004},
        {"reserved version", "\xFF\xEB\x90\x64"s + std::string(1000, '\0'), 1004},
        {"layer II", "\xFF\xFD\x90\x64"s + std::string(1000, '\0'), 1004},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mp3LengthMs(c.bytes, c.audioBytes), std::nullopt) << c.name;

    EXPECT_EQ(Mp3FileLengthMs(""), std::nullopt);
    EXPECT_EQ(Mp3FileLengthMs("ID3\x03\x00\x00\x00\x00\x00\x00"s), std::nullopt) << "a tag alone";
    EXPECT_EQ(Mp3FileLengthMs("ID3\x03\x00\x00\x7F\x7F\x7F\x7F"s + Frame() + Frame()), std::nullopt)
        << "a tag larger than the file";
}

TEST(Mp3Length, FindsTheFirstFrameBehindJunkAndFalseSyncs) {
    const std::string frames = Frame() + Frame() + Frame();
    const std::uint64_t threeFrames = 3 * 417 * 8 * 1000 / 128000;
    EXPECT_EQ(Mp3LengthMs(frames, frames.size()), threeFrames);
    // Padding in front of the first frame is no audio.
    EXPECT_EQ(Mp3LengthMs(std::string(100, '\0') + frames, 100 + frames.size()), threeFrames);
    // A false sync whose "frame" is not followed by another frame is passed over.
    const std::string decoy = "\xFF\xFB\x90\x64"s + std::string(10, 'x');
    EXPECT_EQ(Mp3LengthMs(decoy + frames, decoy.size() + frames.size()), threeFrames);
}

TEST(Mp3Length, LargeCountsAndSizesDoNotOverflow) {
    std::string xing = Frame();
    xing.replace(36, 12, "Xing\x00\x00\x00\x01\xFF\xFF\xFF\xFF"s);
    EXPECT_EQ(Mp3LengthMs(xing + Frame(), 2 * 417), 0xFFFFFFFFull * 1152 * 1000 / 44100);
    const std::uint64_t huge = std::numeric_limits<std::uint64_t>::max();
    const std::string frames = Frame() + Frame();
    EXPECT_EQ(Mp3LengthMs(frames, huge), huge / 16000 * 1000 + huge % 16000 * 1000 / 16000);
}

}  // namespace
