// Batches with several converters at once, against the fake converter: each
// script notes, in a folder of marks, when its process was made and how many
// others were running then.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "conversion/asf_fixture.h"
#include "conversion_messages.h"
#include "converter_contract.h"
#include "converter_slots.h"
#include "file_messages.h"
#include "path_text.h"
#include "recording_batch_display.h"
#include "win32/fake_converter_test.h"
#include "win32/fake_mp3.h"

namespace {

class Concurrent : public FakeConverterTest {
protected:
    void SetUp() override {
        FakeConverterTest::SetUp();
        CreateDirectoryW(Marks().c_str(), nullptr);
    }

    std::wstring Marks() const { return scratch_ / L"marks"; }

    // A file whose converter takes `ms`, then writes `seconds` of audio.
    std::wstring Song(const std::wstring& name, int ms, int seconds = 10,
                      const std::string& ending = "") {
        const std::string marks = Utf8(Marks());
        const std::string clock =
            "00:00:" + std::string(seconds < 10 ? "0" : "") + std::to_string(seconds) + ".00";
        const std::wstring path = scratch_ / name;
        WriteTextFile(
            path, FakeWma("enter " + marks + "\nout   Duration: " + clock +
                          ", start: 0\\r\\n\ntouch\nsleep " + std::to_string(ms) + "\nmp3 " +
                          std::to_string(seconds) + "\n" + ending + "out size= 9kB time=" + clock +
                          " bitrate\\r\\n\nleave " + marks + "\n"));
        return path;
    }

    struct Start {
        unsigned long long made = 0;
        int othersRunning = -1;
    };
    // What the script of that name noted when its converter started; none
    // (othersRunning -1) when it never started.
    Start StartOf(const std::wstring& name) const {
        Start start;
        std::ifstream((Marks() + L"\\" + name + L".start").c_str()) >> start.made >>
            start.othersRunning;
        return start;
    }

    static std::vector<FileOutcome::Kind> Kinds(const BatchResult& result) {
        std::vector<FileOutcome::Kind> kinds;
        for (const FileOutcome& file : result.files) kinds.push_back(file.kind);
        return kinds;
    }

    RecordingBatchDisplay display_;
};

// The converters start in the batch's order, never more at once than the
// slots, those being started counted. One thread starting them makes each
// after the one before; several begin the starts in that order, each start
// overlapping those just before it, so that each converter is made after the
// one as many places before it as there are threads.
TEST_F(Concurrent, SeveralRunAtOnceStartedInTheBatchsOrderNeverMoreThanAllowed) {
    for (const size_t starters : {size_t{1}, kConverterStarters}) {
        std::vector<std::wstring> files, names;
        for (int i = 1; i <= 7; ++i) {
            names.push_back(std::to_wstring(i) + L".wma");
            files.push_back(Song(names.back(), 700));
            DeleteFileW((Marks() + L"\\" + names.back() + L".start").c_str());
            DeleteFileW((scratch_ / (std::to_wstring(i) + L".mp3")).c_str());
        }
        const BatchResult result =
            ConvertBatch(files, display_, ConverterSlots::Fixed(3, starters));
        EXPECT_EQ(Kinds(result), std::vector<FileOutcome::Kind>(7, FileOutcome::Kind::Whole))
            << starters;
        int mostOthers = 0;
        for (size_t i = 0; i < names.size(); ++i) {
            const Start start = StartOf(names[i]);
            ASSERT_GE(start.othersRunning, 0) << Utf8(names[i]) << " never started";
            EXPECT_LE(start.othersRunning, 2) << "more than three at once, " << starters;
            mostOthers = std::max(mostOthers, start.othersRunning);
            if (i >= starters) {
                EXPECT_GT(start.made, StartOf(names[i - starters]).made)
                    << "started out of order: " << Utf8(names[i]) << ", " << starters;
            }
        }
        EXPECT_EQ(mostOthers, 2) << "three ran at once, " << starters;
        for (int i = 1; i <= 7; ++i) {
            EXPECT_TRUE(FileExists(scratch_ / (std::to_wstring(i) + L".mp3"))) << i;
        }
    }
}

TEST_F(Concurrent, AFailureAmongManyIsReportedInTheBatchsOrder) {
    const std::vector<std::wstring> files = {
        Song(L"slow.wma", 1200),
        Song(L"broken.wma", 0, 10, "err broken.wma: Invalid data found\\r\\n\nexit 1\n"),
        Song(L"quick.wma", 100),
    };
    const BatchResult result = ConvertBatch(files, display_, ConverterSlots::Fixed(3));
    ASSERT_EQ(result.files.size(), 3u);
    EXPECT_EQ(Kinds(result),
              (std::vector<FileOutcome::Kind>{FileOutcome::Kind::Whole, FileOutcome::Kind::Failed,
                                              FileOutcome::Kind::Whole}));
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(result.files[i].path, files[i]);
    }
    EXPECT_NE(result.files[1].message.find("Invalid data found"), std::string::npos)
        << result.files[1].message;
    EXPECT_TRUE(FileExists(scratch_ / L"slow.mp3"));
    EXPECT_FALSE(FileExists(scratch_ / L"broken.mp3"));
    // The taskbar button turns red with the failure, and stays so.
    ASSERT_FALSE(display_.taskbar.empty());
    EXPECT_EQ(display_.taskbar.front().find("failed"), std::string::npos);
    EXPECT_EQ(display_.taskbar.back(), "30/30 failed");
}

// The bar, the caption and the button change at most ten times a second, but
// a first failure is shown at once: here a file refused as no WMA in the
// batch's first moments, while the other file's converter has said nothing
// yet. Held back, it would be shown only with the next look at the pipes,
// which reads that converter's lengths (10 s, where the two files counted as
// 180 s each until then).
TEST_F(Concurrent, AFirstFailureIsShownAtOnce) {
    const std::wstring talking = scratch_ / L"1.wma";
    WriteTextFile(talking, FakeWma("sleep 300\nout   Duration: 00:00:10.00, start: 0\\r\\n"
                                   "size= 1kB time=00:00:05.00 bitrate\\r\nsleep 1500\ntouch\n"
                                   "mp3 10\nout size= 9kB time=00:00:10.00 bitrate\\r\\n\n"));
    const std::wstring refused = scratch_ / L"2.wma";
    WriteTextFile(refused, "no WMA");
    const BatchResult result = ConvertBatch({talking, refused}, display_, ConverterSlots::Fixed(2));
    ASSERT_EQ(Kinds(result), (std::vector<FileOutcome::Kind>{FileOutcome::Kind::Whole,
                                                             FileOutcome::Kind::Failed}));
    const auto firstFailed = std::find_if(
        display_.taskbar.begin(), display_.taskbar.end(),
        [](const std::string& shown) { return shown.find("failed") != std::string::npos; });
    ASSERT_NE(firstFailed, display_.taskbar.end());
    EXPECT_EQ(*firstFailed, "180/360 failed") << testing::PrintToString(display_.taskbar);
    EXPECT_EQ(display_.taskbar.back(), "20/20 failed");
}

TEST_F(Concurrent, FirstCloseLetsTheRunningFinishAndStartsNoOther) {
    std::vector<std::wstring> files;
    for (int i = 1; i <= 6; ++i) files.push_back(Song(std::to_wstring(i) + L".wma", 800));
    display_.onMessages = [&](RecordingBatchDisplay& display) {
        if (StartOf(L"1.wma").othersRunning >= 0) display.noFurtherFile = true;
    };
    const BatchResult result = ConvertBatch(files, display_, ConverterSlots::Fixed(2));
    ASSERT_GE(result.files.size(), 1u);
    EXPECT_LE(result.files.size(), 2u);
    for (const FileOutcome& file : result.files) {
        EXPECT_EQ(file.kind, FileOutcome::Kind::Whole) << "finished whole: " << Utf8(file.path);
        EXPECT_TRUE(FileExists(file.path.substr(0, file.path.size() - 4) + L".mp3"));
    }
    for (size_t i = result.files.size(); i < files.size(); ++i) {
        EXPECT_LT(StartOf(std::to_wstring(i + 1) + L".wma").othersRunning, 0) << "started " << i;
    }
    // Files made ready for a converter that never came are as they were.
    for (const std::wstring& name : scratch_.Names())
        EXPECT_NE(name.rfind(L"~velmora-", 0), 0u) << Utf8(name) << " was left behind";
}

TEST_F(Concurrent, SecondCloseStopsEveryRunningFileAndPutsEveryOldMp3Back) {
    std::vector<std::wstring> files;
    for (int i = 1; i <= 3; ++i) {
        const std::wstring name = std::to_wstring(i);
        files.push_back(Song(name + L".wma", 30000, 10, ""));
        WriteTextFile(scratch_ / (name + L".mp3"), "old MP3 " + Utf8(name));
    }
    display_.onMessages = [&](RecordingBatchDisplay& display) {
        for (const wchar_t* name : {L"1.wma", L"2.wma", L"3.wma"}) {
            if (StartOf(name).othersRunning < 0) return;
        }
        display.stopRequested = true;
    };
    const ULONGLONG start = GetTickCount64();
    const BatchResult result = ConvertBatch(files, display_, ConverterSlots::Fixed(3));
    EXPECT_LT(GetTickCount64() - start, 20000u) << "the converters were ended, not waited for";
    EXPECT_TRUE(result.stoppedByUser);
    for (int i = 1; i <= 3; ++i) {
        const std::wstring name = std::to_wstring(i);
        EXPECT_EQ(ReadTextFile(scratch_ / (name + L".mp3")), "old MP3 " + Utf8(name));
    }
    std::vector<std::wstring> names = scratch_.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"1.mp3", L"1.wma", L"2.mp3", L"2.wma", L"3.mp3",
                                                L"3.wma", L"marks"}))
        << "no partial MP3 and no file of ours is left";
}

// A stop asked while converters are being started on the starters' threads:
// each start under way ends first, and then every converter that was made is
// ended and its file deleted, as those already running are; no file of ours
// and no MP3 is left, the old MP3s are as they were, and the files whose
// start had not begun never start.
TEST_F(Concurrent, AStopWhileConvertersAreBeingStartedEndsEveryOneItMade) {
    constexpr int kFiles = 12;
    std::vector<std::wstring> files;
    for (int i = 1; i <= kFiles; ++i) {
        const std::wstring name = std::to_wstring(i);
        files.push_back(scratch_ / (name + L".wma"));
        WriteTextFile(files.back(),
                      FakeWma("pidfile " + Utf8(Marks() + L"\\" + name + L".pid") + "\nenter " +
                              Utf8(Marks()) + "\ntouch\nsleep 30000\nmp3 10\n"));
        WriteTextFile(scratch_ / (name + L".mp3"), "old MP3 " + Utf8(name));
    }
    // The stop comes as soon as the first converter runs, while the others
    // are being started.
    display_.onMessages = [&](RecordingBatchDisplay& display) {
        for (int i = 1; i <= kFiles; ++i) {
            if (StartOf(std::to_wstring(i) + L".wma").othersRunning >= 0)
                display.stopRequested = true;
        }
    };
    const ULONGLONG start = GetTickCount64();
    const BatchResult result = ConvertBatch(files, display_, ConverterSlots::Fixed(8, 3));
    EXPECT_LT(GetTickCount64() - start, 20000u) << "the converters were ended, not waited for";
    EXPECT_TRUE(result.stoppedByUser);
    for (const FileOutcome& file : result.files)
        EXPECT_EQ(file.kind, FileOutcome::Kind::Failed) << Utf8(file.path);
    // A converter made after the batch returned would note itself later.
    Sleep(1000);
    int made = 0;
    for (int i = 1; i <= kFiles; ++i) {
        const std::wstring name = std::to_wstring(i);
        const std::wstring pidFile = Marks() + L"\\" + name + L".pid";
        if (FileExists(pidFile)) {
            ++made;
            EXPECT_EQ(StateOf(pidFile), ProcessState::Ended) << Utf8(name) << " still runs";
        }
        EXPECT_EQ(ReadTextFile(scratch_ / (name + L".mp3")), "old MP3 " + Utf8(name));
    }
    // A converter ended before it got as far as its first step noted nothing.
    EXPECT_GE(made, 1);
    EXPECT_GE(static_cast<int>(result.files.size()), made) << "each one made is a stopped file";
    EXPECT_LE(result.files.size(), 8u) << "never more than the slots; the others never began";
    for (const std::wstring& name : scratch_.Names())
        EXPECT_NE(name.rfind(L"~velmora-", 0), 0u) << Utf8(name) << " was left behind";
}

// A converter that cannot be started (here it is gone: renamed while the
// first two run) fails that file alone, with the system's reason, while
// starts go on on the other threads; once it is back, the next files start.
TEST_F(Concurrent, AStartThatFailsIsThatFilesFailureAloneAmongStartsOnOtherThreads) {
    constexpr int kFiles = 8;
    std::vector<std::wstring> files;
    for (int i = 1; i <= kFiles; ++i)
        files.push_back(Song(std::to_wstring(i) + L".wma", i <= 2 ? 1500 : 100));
    const std::wstring away = ProgramFolder() + L"\\ffmpeg (away).exe";
    bool movedAway = false, back = false;
    display_.onMessages = [&](RecordingBatchDisplay& display) {
        if (!movedAway && StartOf(L"1.wma").othersRunning >= 0 &&
            StartOf(L"2.wma").othersRunning >= 0)
            movedAway = MoveFileW(Converter().c_str(), away.c_str());
        const bool failed =
            !display.taskbar.empty() && display.taskbar.back().find("failed") != std::string::npos;
        if (movedAway && !back && failed) back = MoveFileW(away.c_str(), Converter().c_str());
    };
    const BatchResult result = ConvertBatch(files, display_, ConverterSlots::Fixed(2, 3));
    ASSERT_TRUE(movedAway) << GetLastError();
    if (!back) MoveFileW(away.c_str(), Converter().c_str());
    ASSERT_TRUE(back);
    ASSERT_EQ(result.files.size(), files.size());
    int failed = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const FileOutcome& file = result.files[i];
        EXPECT_EQ(file.path, files[i]) << "in the batch's order";
        const std::wstring mp3 = files[i].substr(0, files[i].size() - 4) + L".mp3";
        if (file.kind == FileOutcome::Kind::Failed) {
            ++failed;
            EXPECT_EQ(file.message, ConverterNotStartedMessage(ERROR_FILE_NOT_FOUND)) << i;
            EXPECT_FALSE(FileExists(mp3)) << i;
            EXPECT_LT(StartOf(FileNameOf(files[i])).othersRunning, 0) << i << " was started";
        } else {
            EXPECT_EQ(file.kind, FileOutcome::Kind::Whole) << i << ": " << file.message;
            EXPECT_TRUE(FileExists(mp3)) << i;
        }
    }
    EXPECT_EQ(result.files[0].kind, FileOutcome::Kind::Whole);
    EXPECT_EQ(result.files[1].kind, FileOutcome::Kind::Whole);
    EXPECT_EQ(result.files[2].kind, FileOutcome::Kind::Failed) << "the first start after it went";
    EXPECT_GE(failed, 1);
    EXPECT_EQ(result.files.back().kind, FileOutcome::Kind::Whole) << "started once it was back";
    for (const std::wstring& name : scratch_.Names())
        EXPECT_NE(name.rfind(L"~velmora-", 0), 0u) << Utf8(name) << " was left behind";
}

// Names the file system takes for one: the same MP3 name, or one that
// differs only in case, in the file's name or in its folder's.
TEST_F(Concurrent, TwoFilesThatWouldMakeOneMp3ConvertOnce) {
    ASSERT_TRUE(CreateDirectoryW((scratch_ / L"Album").c_str(), nullptr));
    const struct {
        const wchar_t* first;
        const wchar_t* second;
        const wchar_t* secondMp3;
    } cases[] = {
        {L"song.wma", L"song.asf", L"song.mp3"},
        {L"Tune.wma", L"TUNE.asf", L"TUNE.mp3"},
        {L"Album\\piece.wma", L"ALBUM\\piece.asf", L"piece.mp3"},
    };
    for (const auto& c : cases) {
        const std::vector<std::wstring> files = {Song(c.first, 300), Song(c.second, 300)};
        const BatchResult result = ConvertBatch(files, display_, ConverterSlots::Fixed(2));
        ASSERT_EQ(result.files.size(), 2u) << Utf8(c.second);
        EXPECT_EQ(result.files[0].kind, FileOutcome::Kind::Whole) << Utf8(c.first);
        EXPECT_EQ(result.files[1].kind, FileOutcome::Kind::Failed) << Utf8(c.second);
        EXPECT_EQ(result.files[1].message, SameOutputTwiceMessage(c.secondMp3)) << Utf8(c.second);
        EXPECT_LT(StartOf(FileNameOf(c.second)).othersRunning, 0)
            << "its converter never started: " << Utf8(c.second);
    }
}

TEST_F(Concurrent, TheBarShowsTheWholeBatchInSecondsAndTheCaptionCountsFinishedFiles) {
    const std::vector<std::wstring> files = {Song(L"a.wma", 200, 10), Song(L"b.wma", 400, 20),
                                             Song(L"c.wma", 600, 30)};
    const BatchResult result = ConvertBatch(files, display_, ConverterSlots::Fixed(3));
    ASSERT_EQ(result.files.size(), 3u);
    EXPECT_EQ(display_.Only("max").back(), "max 60");
    EXPECT_EQ(display_.Only("position").back(), "position 60");
    EXPECT_EQ(
        display_.Only("finished"),
        (std::vector<std::string>{"finished 0/3", "finished 1/3", "finished 2/3", "finished 3/3"}));
    const std::vector<std::string> positions = display_.Only("position");
    for (size_t i = 1; i < positions.size(); ++i) {
        EXPECT_LE(std::stoi(positions[i - 1].substr(9)), std::stoi(positions[i].substr(9)))
            << "the bar never goes back";
    }
    // The taskbar button shows the batch alike: seconds done of the total.
    ASSERT_FALSE(display_.taskbar.empty());
    EXPECT_EQ(display_.taskbar.back(), "60/60");
    for (const std::string& shown : display_.taskbar) {
        const size_t slash = shown.find('/');
        ASSERT_NE(slash, std::string::npos) << shown;
        EXPECT_LE(std::stoull(shown.substr(0, slash)), std::stoull(shown.substr(slash + 1)))
            << shown;
        EXPECT_EQ(shown.find("failed"), std::string::npos) << shown;
    }
    EXPECT_GT(display_.taskbar.size(), 2u)
        << "it moves on the way: " << testing::PrintToString(display_.taskbar);
}

// Two windows of the program on one folder: each file is converted twice,
// each time whole, and neither run leaves anything behind or takes the
// other's file for a leftover.
TEST_F(Concurrent, TwoBatchesOnOneFolderBothEndWholeAndLeaveNothing) {
    std::vector<std::wstring> files;
    for (int i = 1; i <= 4; ++i) files.push_back(Song(std::to_wstring(i) + L".wma", 400));
    BatchResult results[2];
    std::thread other([&] {
        RecordingBatchDisplay display;
        results[1] = ConvertBatch(files, display, ConverterSlots::Fixed(2));
    });
    results[0] = ConvertBatch(files, display_, ConverterSlots::Fixed(2));
    other.join();
    for (const BatchResult& result : results) {
        EXPECT_EQ(Kinds(result), std::vector<FileOutcome::Kind>(4, FileOutcome::Kind::Whole));
        for (const FileOutcome& file : result.files) {
            EXPECT_EQ(file.message, "");
            EXPECT_EQ(file.notice, "");
        }
    }
    std::vector<std::wstring> names = scratch_.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"1.mp3", L"1.wma", L"2.mp3", L"2.wma", L"3.mp3",
                                                L"3.wma", L"4.mp3", L"4.wma", L"marks"}));
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(AudioOf(ReadTextFile(scratch_ / (std::to_wstring(i) + L".mp3"))), FakeMp3(10));
}

// The folder renamed while its files convert: the converters go on writing
// the files they hold open. On Windows each MP3 lands beside its input, in
// the folder under its new name; where the system cannot follow the folder
// (under Wine), each file fails saying so, no MP3 is put anywhere, the old
// ones are as they were, and what is left of ours takes no room.
TEST_F(Concurrent, FolderRenamedDuringABatchPutsNoMp3WhereItDoesNotBelong) {
    const std::wstring album = scratch_ / L"album", renamed = scratch_ / L"album (2)";
    ASSERT_TRUE(CreateDirectoryW(album.c_str(), nullptr));
    std::vector<std::wstring> files;
    for (int i = 1; i <= 3; ++i) {
        files.push_back(album + L"\\" + std::to_wstring(i) + L".wma");
        // All of the MP3 is written before the rename, as a converter that
        // holds its output open goes on writing it.
        WriteTextFile(files.back(),
                      FakeWma("out   Duration: 00:00:10.00, start: 0\\r\\n\ntouch\nmp3 10\n"
                              "enter " +
                              Utf8(Marks()) + "\nsleep 1500\nleave " + Utf8(Marks()) +
                              "\nout size= 9kB time=00:00:10.00 bitrate\\r\\n\n"));
    }
    WriteTextFile(album + L"\\1.mp3", "the old MP3");
    bool moved = false;
    display_.onMessages = [&](RecordingBatchDisplay&) {
        if (moved) return;
        for (int i = 1; i <= 3; ++i) {
            if (StartOf(std::to_wstring(i) + L".wma").othersRunning < 0) return;
        }
        moved = MoveFileW(album.c_str(), renamed.c_str());
    };
    const BatchResult result = ConvertBatch(files, display_, ConverterSlots::Fixed(3));
    ASSERT_TRUE(moved) << GetLastError();
    ASSERT_EQ(result.files.size(), 3u);
    const bool followed = result.files[0].kind == FileOutcome::Kind::Whole;
    std::vector<std::wstring> mp3s, ours;
    for (const auto& entry : std::filesystem::directory_iterator(renamed)) {
        const std::wstring name = entry.path().filename().wstring();
        if (name.size() > 4 && name.substr(name.size() - 4) == L".mp3") mp3s.push_back(name);
        if (name.rfind(L"~velmora-", 0) == 0) {
            ours.push_back(name);
            EXPECT_EQ(entry.file_size(), 0u) << "what is left takes no room";
        }
    }
    std::sort(mp3s.begin(), mp3s.end());
    for (const FileOutcome& file : result.files) {
        if (followed) {
            EXPECT_EQ(file.kind, FileOutcome::Kind::Whole) << file.message;
        } else {
            EXPECT_EQ(file.kind, FileOutcome::Kind::Failed);
            EXPECT_EQ(file.message, FolderMovedMessage());
        }
    }
    if (followed) {
        EXPECT_EQ(mp3s, (std::vector<std::wstring>{L"1.mp3", L"2.mp3", L"3.mp3"}));
        EXPECT_TRUE(ours.empty());
    } else {
        EXPECT_EQ(mp3s, std::vector<std::wstring>{L"1.mp3"});
        EXPECT_EQ(ReadTextFile(renamed + L"\\1.mp3"), "the old MP3");
    }
    EXPECT_FALSE(FileExists(album)) << "nothing was made where the folder was";
}

// A header may declare any length (each counts at most 1,000 hours): a
// batch whose audio adds up to more seconds than the bar's int holds shows
// in larger steps, its range and position within what the bar takes, and
// the bar still moves to its end. One file declares that much; the others,
// refused at once as no WMA, count as long as the average of the lengths
// known, so that no converter has to run for each.
TEST_F(Concurrent, AbsurdDeclaredLengthsNeitherOverflowNorStopTheBar) {
    std::string header = asf_fixture::FileStart().substr(0, asf_fixture::kHeaderSize);
    constexpr size_t kPlayDurationAt = asf_fixture::kFilePropertiesAt + 64;
    asf_fixture::WriteLittleEndian(header, kPlayDurationAt, 8, 0x7FFFFFFFFFFFFFFFull);
    std::vector<std::wstring> files = {scratch_ / L"0.wma"};
    WriteTextFile(files[0], header + "\ntouch\nmp3 1\n");
    constexpr int kRefused = 599;
    for (int i = 1; i <= kRefused; ++i) {
        files.push_back(scratch_ / (std::to_wstring(i) + L".wma"));
        WriteTextFile(files.back(), "no WMA");
    }
    const BatchResult result = ConvertBatch(files, display_, ConverterSlots::Fixed(2));
    ASSERT_EQ(result.files.size(), files.size());

    std::uint64_t largestTotal = 0;
    for (const std::string& shown : display_.taskbar)
        largestTotal =
            std::max<std::uint64_t>(largestTotal, std::stoull(shown.substr(shown.find('/') + 1)));
    EXPECT_GT(largestTotal, 0x7FFFFFFFull) << "the batch's seconds outgrow the bar's int";
    EXPECT_EQ(display_.taskbar.back(),
              std::to_string(largestTotal) + "/" + std::to_string(largestTotal) + " failed");

    const std::vector<std::string> maxima = display_.Only("max");
    ASSERT_FALSE(maxima.empty());
    long long lastMax = 0;
    for (const std::string& max : maxima) {
        lastMax = std::stoll(max.substr(4));
        EXPECT_GT(lastMax, 0) << max;
        EXPECT_LE(lastMax, 0x7FFFFFFFll) << max;
    }
    EXPECT_GT(lastMax, 0x7FFFFFFFll / 4) << "the bar's range is used, in larger steps";
    for (const std::string& position : display_.Only("position")) {
        EXPECT_GE(std::stoll(position.substr(9)), 0) << position;
        EXPECT_LE(std::stoll(position.substr(9)), lastMax) << position;
    }
    EXPECT_EQ(display_.Only("position").back(), "position " + std::to_string(lastMax));
}

// Once a batch has run 5 s, the caption tells how long the rest will take,
// and says nothing of it once every file has finished.
TEST_F(Concurrent, TheCaptionTellsTheTimeLeftOnceTheBatchHasRunAWhile) {
    std::vector<std::wstring> files;
    for (int i = 1; i <= 4; ++i) files.push_back(Song(std::to_wstring(i) + L".wma", 2000, 10));
    ConvertBatch(files, display_, ConverterSlots::Fixed(1));
    const std::vector<std::string> finished = display_.Only("finished");
    EXPECT_NE(std::find(finished.begin(), finished.end(), "finished 3/4, 1분 미만"), finished.end())
        << testing::PrintToString(finished);
    EXPECT_EQ(finished.front(), "finished 0/4") << "nothing to tell at the start";
    EXPECT_EQ(finished.back(), "finished 4/4");
}

// A dropped folder of many files is first looked at for what is converted
// already; the window answers meanwhile, and a stop asked then ends the
// batch before anything starts. The files here are gone since the drop,
// which the look finds no quicker than any other.
TEST_F(Concurrent, TheWindowAnswersWhileALargeDropIsLookedAt) {
    // About a second of looking here: the window's first answer is due
    // after a tenth of that.
    std::vector<std::wstring> files;
    for (int i = 0; i < 50000; ++i)
        files.push_back(scratch_ / (L"gone " + std::to_wstring(i) + L".wma"));
    display_.onMessages = [](RecordingBatchDisplay& display) { display.stopRequested = true; };
    const BatchResult result = ConvertBatch(files, display_, ConverterSlots::Fixed(2),
                                            std::vector<bool>(files.size(), true));
    EXPECT_TRUE(result.stoppedByUser);
    EXPECT_TRUE(result.files.empty()) << "no file got as far as the batch";
    EXPECT_GE(display_.messageRounds, 1);
    EXPECT_EQ(display_.events, (Events{"busy", "normal"})) << "the batch itself never began";
}

// A converter built for a newer processor fails every file alike: the batch
// starts no other file and ends with that one message.
TEST_F(Concurrent, AConverterThisProcessorCannotRunStopsTheBatch) {
    std::vector<std::wstring> files = {scratch_ / L"1.wma"};
    WriteTextFile(files[0], FakeWma("exit 0xC000001D\n"));
    for (int i = 2; i <= 4; ++i) files.push_back(Song(std::to_wstring(i) + L".wma", 100));
    const BatchResult result = ConvertBatch(files, display_, ConverterSlots::Fixed(1));
    EXPECT_EQ(result.stopMessage, UnsupportedProcessorMessage());
    // The next file takes the slot before the ended one is judged; no other
    // starts once it is.
    for (int i = 3; i <= 4; ++i)
        EXPECT_LT(StartOf(std::to_wstring(i) + L".wma").othersRunning, 0) << i << " was started";
}

}  // namespace
