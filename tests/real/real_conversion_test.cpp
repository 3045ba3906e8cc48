// One conversion with a real Windows converter build, placed as ffmpeg.exe
// beside this program, of the WMA file named by VELMORA_TEST_WMA (10 seconds
// long, in a folder with a Korean name).

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include <taglib/asffile.h>

#include "batch/recording_batch_display.h"
#include "tag/logic/tag_test_support.h"
#include "win32/expected_environment.h"
#include "win32/test_folders.h"

namespace {

TEST(RealConverter, ConvertsAWmaFileBesideItWithTheBarFollowing) {
    const std::wstring input = ExpectedEnvironment::Variable(L"VELMORA_TEST_WMA");
    ASSERT_FALSE(input.empty()) << "VELMORA_TEST_WMA names the file to convert";

    RecordingBatchDisplay display;
    const FileOutcome outcome = ConvertOne(input, display);

    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Whole);
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(display.Only("max"), std::vector<std::string>{"max 10"});
    const std::vector<std::string> positions = display.Only("position");
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.back(), "position 10");
    for (size_t i = 1; i < positions.size(); ++i)
        EXPECT_LE(std::stoi(positions[i - 1].substr(9)), std::stoi(positions[i].substr(9)));
    EXPECT_EQ(display.events.front(), "busy");
    EXPECT_EQ(display.events.back(), "normal");
    EXPECT_TRUE(FileExists(input.substr(0, input.size() - 4) + L".mp3"));
}

// A folder of WMA files converted as one batch, several converters at once.
TEST(RealConverter, ConvertsABatchSeveralAtOnce) {
    const std::wstring folder = ExpectedEnvironment::Variable(L"VELMORA_TEST_BATCH");
    ASSERT_FALSE(folder.empty()) << "VELMORA_TEST_BATCH names the folder to convert";
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*.wma").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do files.push_back(folder + L"\\" + found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);

    RecordingBatchDisplay display;
    const BatchResult result = ConvertBatch(files, display, ConverterSlots::Fixed(files.size()));
    ASSERT_EQ(result.files.size(), files.size());
    for (const FileOutcome& file : result.files)
        EXPECT_EQ(file.kind, FileOutcome::Kind::Whole) << Utf8(file.path) << ": " << file.message;
    EXPECT_EQ(display.Only("finished").back(),
              "finished " + std::to_string(files.size()) + "/" + std::to_string(files.size()));
}

// The header's size only explains a short result: a file one byte short that
// converts whole is whole. A damaged one never passes for whole.
TEST(RealConverter, TellsADamagedFileFromOneThatIsOnlyAByteShort) {
    const std::wstring folder = ExpectedEnvironment::Variable(L"VELMORA_TEST_DAMAGED");
    ASSERT_FALSE(folder.empty()) << "VELMORA_TEST_DAMAGED names the folder of such files";
    RecordingBatchDisplay display;
    const FileOutcome byteShort = ConvertOne(folder + L"\\짧은.wma", display);
    EXPECT_EQ(byteShort.kind, FileOutcome::Kind::Whole) << byteShort.message;
    const FileOutcome damaged = ConvertOne(folder + L"\\손상된.wma", display);
    EXPECT_TRUE(damaged.kind == FileOutcome::Kind::Damaged ||
                damaged.kind == FileOutcome::Kind::Partial)
        << "reported as " << static_cast<int>(damaged.kind) << ": " << damaged.message;
    EXPECT_NE(damaged.message.find("손상"), std::string::npos) << damaged.message;
}

// Every field a media player writes into a WMA arrives where Windows shows
// it, whichever converter build made the audio: the program writes the tag.
TEST(RealConverter, CarriesEveryFieldOfTheWmaIntoTheMp3) {
    const std::wstring source = ExpectedEnvironment::Variable(L"VELMORA_TEST_WMA");
    ASSERT_FALSE(source.empty());
    const std::string bytes = ReadTextFile(source);
    TagLib::ByteVectorStream stream(
        TagLib::ByteVector(bytes.data(), static_cast<unsigned>(bytes.size())));
    {
        TagLib::ASF::File wma(&stream);
        ASSERT_TRUE(wma.isValid());
        SetEveryField(*wma.tag());
        wma.save();
    }
    TagLib::ByteVector tagged = *stream.data();
    MarkGuidPlaceholders(tagged);
    const std::wstring input = source.substr(0, source.find_last_of(L'\\')) + L"\\모든 태그 🎵.wma";
    WriteTextFile(input, Bytes(tagged));

    RecordingBatchDisplay display;
    const FileOutcome outcome = ConvertOne(input, display);
    ASSERT_EQ(outcome.kind, FileOutcome::Kind::Whole) << outcome.message;
    const std::string mp3 = ReadTextFile(input.substr(0, input.size() - 4) + L".mp3");
    ExpectEveryField(TagLib::ByteVector(mp3.data(), static_cast<unsigned>(mp3.size())));
}

}  // namespace
