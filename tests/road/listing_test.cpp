// A dropped folder is listed once, and what the listing showed at each WMA's
// MP3 name decides what is looked at: the MP3 under the spelling listed, a
// folder at that name refused, a read-only MP3 never replaced. Where the
// listing showed nothing there, nothing is looked up again, and an MP3 that
// came meanwhile is never replaced, unless it is Velmora's own.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "batch/recording_batch_display.h"
#include "batch/window_drop.h"
#include "conversion_messages.h"
#include "file_messages.h"
#include "win32/fake_converter_test.h"
#include "win32/fake_mp3.h"

namespace {

using Kind = FileOutcome::Kind;
using ReplaceAnswer = BatchDisplay::ReplaceAnswer;

// steps: what the fake converter does before it writes the MP3.
std::string Conversion(const std::string& steps = "") {
    return FakeWma("note converted\n" + steps +
                   "out   Duration: 00:00:10.00, start: 0\\r\\n\ntouch\nmp3 10\n"
                   "out size= 9kB time=00:00:10.00 bitrate\\r\\n\n");
}

constexpr char kUsersMp3[] = "a 320 kbit/s rip of the user's";

class Listing : public FakeConverterTest {
protected:
    void SetUp() override {
        FakeConverterTest::SetUp();
        ASSERT_TRUE(CreateDirectoryW(album_.c_str(), nullptr));
    }

    std::wstring In(const std::wstring& name) const { return album_ + L"\\" + name; }

    // The album dropped: listed first, then `between` done, then the batch.
    BatchResult Drop(ReplaceAnswer answer = ReplaceAnswer::Skip,
                     const std::function<void()>& between = {}) {
        DeleteFileW(In(L"notes.txt").c_str());
        const DroppedFiles dropped = CollectDroppedFiles({album_});
        if (between) between();
        RecordingBatchDisplay display;
        display.replaceAnswer = answer;
        BatchResult result = ConvertBatch(BatchInputsOfDrop(dropped), display,
                                          ConverterSlots::Fixed(2), {dropped.folders, {}});
        asked_ = display.asked;
        return result;
    }

    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found;
        const HANDLE search = FindFirstFileW(In(L"*").c_str(), &found);
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L".." && name != L"notes.txt") names.push_back(name);
        } while (FindNextFileW(search, &found));
        FindClose(search);
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string Converted() const { return ReadTextFile(In(L"notes.txt")); }

    const std::wstring album_ = scratch_ / L"album";
    std::vector<std::vector<std::wstring>> asked_;
};

// The MP3 in another case is the WMA's MP3: asked about, replaced under its
// own spelling, then left alone as Velmora's.
TEST_F(Listing, AnMp3InAnotherCaseIsTheWmasMp3UnderItsOwnSpelling) {
    WriteTextFile(In(L"Song.wma"), Conversion());
    WriteTextFile(In(L"SONG.MP3"), kUsersMp3);

    BatchResult result = Drop(ReplaceAnswer::Skip);
    ASSERT_EQ(result.files.size(), 1u);
    EXPECT_EQ(result.files[0].kind, Kind::KeptUsers);
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0], std::vector<std::wstring>{L"SONG.MP3"}) << "named as it is spelled";
    EXPECT_EQ(ReadTextFile(In(L"SONG.MP3")), kUsersMp3);

    result = Drop(ReplaceAnswer::Replace);
    ASSERT_EQ(result.files.size(), 1u);
    EXPECT_EQ(result.files[0].kind, Kind::Whole) << result.files[0].message;
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"SONG.MP3", L"Song.wma"}));
    EXPECT_EQ(AudioOf(ReadTextFile(In(L"SONG.MP3"))), FakeMp3(10));

    result = Drop();
    ASSERT_EQ(result.files.size(), 1u);
    EXPECT_EQ(result.files[0].kind, Kind::Skipped);
    EXPECT_EQ(Converted(), "") << "no converter was started";
}

// What stands at the MP3's name and is no MP3 to replace refuses the file,
// asked about or not, and is left as it is.
TEST_F(Listing, AFolderOrAReadOnlyMp3AtTheNameIsLeftAsItIs) {
    WriteTextFile(In(L"folder.wma"), Conversion());
    ASSERT_TRUE(CreateDirectoryW(In(L"Folder.mp3").c_str(), nullptr));
    WriteTextFile(In(L"locked.wma"), Conversion());
    WriteTextFile(In(L"locked.mp3"), kUsersMp3);
    ASSERT_TRUE(SetFileAttributesW(In(L"locked.mp3").c_str(), FILE_ATTRIBUTE_READONLY));

    const BatchResult result = Drop(ReplaceAnswer::Replace);
    ASSERT_EQ(result.files.size(), 2u);
    EXPECT_EQ(result.files[0].kind, Kind::Failed);
    EXPECT_EQ(result.files[0].message, OutputIsFolderMessage());
    EXPECT_EQ(result.files[1].kind, Kind::Failed);
    EXPECT_EQ(result.files[1].message, ReadOnlyOutputMessage());
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0], std::vector<std::wstring>{L"locked.mp3"});
    EXPECT_EQ(Converted(), "") << "no converter was started";
    EXPECT_NE(GetFileAttributesW(In(L"Folder.mp3").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_NE(GetFileAttributesW(In(L"locked.mp3").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    SetFileAttributesW(In(L"locked.mp3").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadTextFile(In(L"locked.mp3")), kUsersMp3);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Folder.mp3", L"folder.wma", L"locked.mp3",
                                                  L"locked.wma"}))
        << "no file of ours is left";
}

// The listing showed no MP3: one put there after the listing, before the
// converter starts or while it runs, is the user's and kept; the file fails
// saying so. One of Velmora's own of that WMA (a second window's) is
// replaced, as Velmora replaces its own.
TEST_F(Listing, AnMp3ThatCameAfterTheListingIsNeverReplaced) {
    const std::wstring mp3 = In(L"song.mp3");
    WriteTextFile(In(L"song.wma"), Conversion());
    ASSERT_EQ(Drop().files.at(0).kind, Kind::Whole);
    const std::string velmoras = ReadTextFile(mp3);
    ASSERT_EQ(AudioOf(velmoras), FakeMp3(10));

    const struct {
        const char* what;
        std::string converter;
        std::function<void()> between;
        bool replaced;
    } cases[] = {
        {"the user's, before the converter started", Conversion(),
         [&] { WriteTextFile(mp3, kUsersMp3); }, false},
        // The fake converter writes its process id into a file of that name.
        {"the user's, while the converter ran",
         Conversion("pidfile " + Utf8(mp3) + "\n"),
         {},
         false},
        {"Velmora's own", Conversion(), [&] { WriteTextFile(mp3, velmoras); }, true},
    };
    for (const auto& c : cases) {
        DeleteFileW(mp3.c_str());
        WriteTextFile(In(L"song.wma"), c.converter);
        const BatchResult result = Drop(ReplaceAnswer::Replace, c.between);
        ASSERT_EQ(result.files.size(), 1u) << c.what;
        EXPECT_NE(Converted(), "") << c.what << ": converted";
        EXPECT_TRUE(asked_.empty()) << c.what << ": the listing showed nothing to ask about";
        const std::string after = ReadTextFile(mp3);
        if (c.replaced) {
            EXPECT_EQ(result.files[0].kind, Kind::Whole) << c.what << result.files[0].message;
            EXPECT_EQ(AudioOf(after), FakeMp3(10)) << c.what;
        } else {
            EXPECT_EQ(result.files[0].kind, Kind::Failed) << c.what;
            EXPECT_EQ(result.files[0].message, Mp3AppearedMessage()) << c.what;
            EXPECT_NE(after.substr(0, 3), "ID3") << c.what << ": the file there is kept";
            EXPECT_FALSE(after.empty()) << c.what;
        }
        EXPECT_EQ(Names(), (std::vector<std::wstring>{L"song.mp3", L"song.wma"}))
            << c.what << ": no file of ours is left";
    }
}

}  // namespace
