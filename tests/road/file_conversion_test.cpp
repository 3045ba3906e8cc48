// One file's road with the fake converter: the converter writes a file of
// ours, an existing MP3 stays untouched at its name until the new one is
// whole and takes its place in one step, a short result never replaces it,
// and whatever a killed run left is cleared away by the next run in its
// folder without touching a file of the user's.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "conversion/asf_fixture.h"
#include "converter_contract.h"
#include "file_by_handle.h"
#include "file_messages.h"
#include "leftover_names.h"
#include "long_path.h"
#include "path_text.h"
#include "batch/recording_batch_display.h"
#include "scoped_handle.h"
#include "win32/fake_converter_test.h"
#include "win32/ended_process.h"
#include "win32/expected_environment.h"
#include "win32/fake_mp3.h"

namespace {

// Plain text without MP3 frames, so reading it back unchanged proves that the old file was neither
// replaced nor rewritten.
constexpr char kOldMp3[] = "the user's old MP3";
// A script for the fake converter, one step to a line. The real newline ends a step, while the
// doubled backslashes leave \r\n as an escape inside the step's text. It announces 10 seconds,
// writes 10 seconds of MP3 and reports 10.01, so the result counts as whole.
constexpr char kWholeRun[] =
    "out   Duration: 00:00:10.00, start: 0\\r\\n\ntouch\nmp3 10\n"
    "out size= 9kB time=00:00:10.01 bitrate\\r\\n\n";
// What the step "mp3 10" must leave. Tests compare it with AudioOf of the output and not with the
// whole file.
const std::string kNewMp3 = FakeMp3(10);
// Writes some bytes before it fails, so there is a fragment to clear away.
constexpr char kFailingRun[] =
    "touch\nappend partial\nerr Error writing trailer: No space left on device\\r\\n\nexit 1\n";
// What every build prints when it has carried a run to its end.
constexpr char kClosingStatistics[] =
    "err video:0kB audio:157kB subtitle:0kB other streams:0kB global headers:0kB muxing "
    "overhead: 0.287110%\\r\\n\n";

bool IsOwnFileName(const std::wstring& name) { return OwnFileProcess(name).has_value(); }

// For a missing file the call returns INVALID_FILE_ATTRIBUTES, which has every bit set. Without
// the first test such a file would count as hidden.
bool IsHidden(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
}

// A file's content, read as Explorer's preview would: sharing everything.
std::string ReadShared(const std::wstring& path) {
    // Sharing has to include writing and deleting: the open would fail if another handle on the
    // file had access that this one does not share.
    const ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
    std::string content(1 << 20, '\0');
    DWORD read = 0;
    // A failed open or read gives an empty string, the same as an empty file. Content beyond 1 MiB
    // is cut off, far above what the tests write.
    if (!file || !ReadFile(file.Get(), content.data(), 1 << 20, &read, nullptr)) read = 0;
    content.resize(read);
    return content;
}

class FileRoad : public FakeConverterTest {
protected:
    // An input holding the script, with an old MP3 of its name beside it.
    std::wstring InputWithOldMp3(const std::string& script) {
        const std::wstring input = Input(script);
        // Output() takes no argument and goes with the latest input, so the input has to be made
        // first.
        WriteTextFile(Output(), kOldMp3);
        return input;
    }

    // One display records all conversions of a test, so the tests that read it look at the last
    // entry.
    FileOutcome Convert(const std::wstring& input) { return ConvertOne(input, batchDisplay_); }

    // Empties the folder for the next case of a table.
    void Clear() {
        for (const std::wstring& name : scratch_.Names()) {
            // A read-only file cannot be deleted, and one case makes its output read-only. Errors
            // are ignored here because anything left behind shows up in the next comparison of
            // FolderNames.
            SetFileAttributesW((scratch_ / name).c_str(), FILE_ATTRIBUTE_NORMAL);
            std::error_code ignored;
            std::filesystem::remove_all(scratch_ / name, ignored);
        }
    }

    std::vector<std::wstring> FolderNames() const {
        std::vector<std::wstring> names = scratch_.Names();
        // A directory listing has no promised order, while the expected lists are written in
        // sorted order.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Built from runs_, so it describes the latest input only. The .mp3 comes first to match the
    // sorted FolderNames.
    std::vector<std::wstring> InputAndOutputOnly() const {
        return {L"input" + std::to_wstring(runs_) + L".mp3",
                L"input" + std::to_wstring(runs_) + L".wma"};
    }
    std::vector<std::wstring> InputOnly() const {
        return {L"input" + std::to_wstring(runs_) + L".wma"};
    }
    // Goes by the name alone: a file counts as ours when OwnFileProcess can read a process id from
    // it.
    std::vector<std::wstring> OwnFilesInFolder() const {
        std::vector<std::wstring> own;
        for (const std::wstring& name : FolderNames()) {
            if (IsOwnFileName(name)) own.push_back(name);
        }
        return own;
    }

    RecordingBatchDisplay batchDisplay_;
};

TEST_F(FileRoad, OldMp3SurvivesEveryWayAConversionCanFail) {
    // The scripts fail by exit code after a partial write, by a crash, before any output exists,
    // and by the unreadable field '1x2'. The last one still has a 30 second sleep ahead when its
    // bad field arrives, so the failure comes from the field and not from the converter's end.
    const char* const scripts[] = {
        kFailingRun,
        "touch\nappend partial\ncrash\n",
        // The converter ends before it ever opens its output.
        "exit 1\n",
        // The conversion error: an unreadable progress field.
        "out   Duration: 00:00:20.00, start\\r\\n\ntouch\nsleep 700\n"
        "out size= 1kB time=1x2.50 bitrate\\r\nsleep 30000\n",
    };
    for (const char* script : scripts) {
        Clear();
        const std::wstring input = InputWithOldMp3(script);
        EXPECT_EQ(Convert(input).kind, FileOutcome::Kind::Failed) << script;
        EXPECT_EQ(ReadTextFile(Output()), kOldMp3) << script;
        EXPECT_FALSE(IsHidden(Output())) << script;
        // Comparing the whole folder catches a leftover under any name, not just one that looks
        // like ours.
        EXPECT_EQ(FolderNames(), InputAndOutputOnly()) << "nothing else is left: " << script;
    }
}

TEST_F(FileRoad, FailedConversionWithoutAnOldFileLeavesNoMp3AtAll) {
    // The scripts end with a partial output, with only what touch writes, and with no output at
    // all. All three must leave the folder with nothing but the WMA.
    for (const char* script : {"touch\nappend partial\nexit 1\n", "touch\nexit 1\n", "exit 1\n"}) {
        Clear();
        const std::wstring input = Input(script);
        EXPECT_EQ(Convert(input).kind, FileOutcome::Kind::Failed) << script;
        EXPECT_EQ(FolderNames(), InputOnly()) << "not even an empty MP3: " << script;
    }
}

TEST_F(FileRoad, ConverterThatCannotStartLeavesTheOldMp3) {
    ASSERT_TRUE(InstallConverter(ProgramFolder() + L"\\needs_absent_library.exe"));
    Convert(InputWithOldMp3("touch\n"));
    EXPECT_EQ(ReadTextFile(Output()), kOldMp3);
    EXPECT_EQ(FolderNames(), InputAndOutputOnly());
}

TEST_F(FileRoad, WholeConversionTakesTheOldMp3sPlaceUnderItsSpelling) {
    const std::wstring input = Input(kWholeRun);
    // Differs from the output's name only in case, so on Windows it is the same file. runs_ is
    // read after Input, when it holds this input's number.
    const std::wstring oldSpelling = L"INPUT" + std::to_wstring(runs_) + L".Mp3";
    WriteTextFile(scratch_ / oldSpelling, kOldMp3);
    const FileOutcome outcome = Convert(input);
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Whole);
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(AudioOf(ReadTextFile(scratch_ / oldSpelling)), kNewMp3);
    // The new audio must stand under the old spelling. That name sorts first because std::sort
    // compares code units and 'I' comes before 'i'.
    EXPECT_EQ(FolderNames(), (std::vector<std::wstring>{oldSpelling, FileNameOf(input)}));
}

TEST_F(FileRoad, WhileTheConverterWritesTheOldMp3StaysAsItWasAndOurFileIsHeld) {
    // The test looks into the folder while the fake converter sleeps.
    const std::wstring input =
        InputWithOldMp3("touch\nappend fragment\nsleep 1500\n" + std::string(kWholeRun));
    std::vector<std::wstring> own;
    std::string oldContent, ownContent;
    // Each flag starts at the value the test does not want, so a watcher that returns early cannot
    // make a check pass.
    bool oldHidden = true, ownHidden = true, ownDeleted = true, ownRenamed = true;
    std::thread watcher([&] {
        Sleep(800);
        oldContent = ReadShared(Output());
        oldHidden = IsHidden(Output());
        own = OwnFilesInFolder();
        // own[0] below needs exactly one file. The size is asserted after the join, where a failed
        // assertion can end the test without leaving the thread running.
        if (own.size() != 1) return;
        const std::wstring path = scratch_ / own[0];
        ownHidden = IsHidden(path);
        ownContent = ReadShared(path);
        // Another program, or another window's clean-up, would try these.
        ownDeleted = DeleteFileW(path.c_str());
        ownRenamed = MoveFileExW(path.c_str(), (scratch_ / L"taken.mp3").c_str(), 0);
    });
    const FileOutcome outcome = Convert(input);
    // The results are plain variables written by the thread, so nothing may read them before this
    // join.
    watcher.join();
    ASSERT_EQ(own.size(), 1u) << "one file of ours beside the old MP3";
    // The id in the name is that of the program running the conversion, not the converter's.
    EXPECT_EQ(OwnFileProcess(own[0]), GetCurrentProcessId()) << Utf8(own[0]);
    EXPECT_EQ(oldContent, kOldMp3);
    EXPECT_FALSE(oldHidden);
    EXPECT_FALSE(ownHidden) << "the converter's open fails on a hidden file on Windows";
    // touch writes "fake mp3" and the append step adds "fragment".
    EXPECT_EQ(ownContent, "fake mp3fragment");
    EXPECT_FALSE(ownDeleted);
    EXPECT_FALSE(ownRenamed) << "nobody else can move our file while the run goes on";
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Whole);
    EXPECT_EQ(AudioOf(ReadTextFile(Output())), kNewMp3);
    EXPECT_EQ(FolderNames(), InputAndOutputOnly());
}

TEST_F(FileRoad, FileCopiedOverTheMp3DuringAFailingRunStays) {
    const std::wstring input = InputWithOldMp3("touch\nsleep 1200\nexit 1\n");
    std::thread copier([&] {
        // The converter sleeps until 1200 ms, so the copy lands at 500 ms, in the middle of the
        // run.
        Sleep(500);
        WriteTextFile(Output(), "the user's own copy");
    });
    EXPECT_EQ(Convert(input).kind, FileOutcome::Kind::Failed);
    copier.join();
    // A run that put the earlier MP3 back after failing would overwrite the copy here.
    EXPECT_EQ(ReadTextFile(Output()), "the user's own copy");
    EXPECT_EQ(FolderNames(), InputAndOutputOnly());
}

TEST_F(FileRoad, RefusesBeforeAnythingStartsAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string& script)> input;
        std::function<void(const std::wstring& output)> prepare;
        std::string expected;
    };
    const auto asWma = [](const std::string& script) { return FakeWma(script); };
    const auto nothing = [](const std::wstring&) {};
    const Case cases[] = {
        {"read-only", asWma,
         [](const std::wstring& output) {
             WriteTextFile(output, kOldMp3);
             SetFileAttributesW(output.c_str(), FILE_ATTRIBUTE_READONLY);
         },
         "기존 MP3가 읽기 전용 파일이라 교체할 수 없습니다."},
        {"a folder", asWma,
         [](const std::wstring& output) { CreateDirectoryW(output.c_str(), nullptr); },
         OutputIsFolderMessage()},
        {"an empty file", [](const std::string&) { return std::string(); }, nothing,
         NotWmaMessage(FileKind::Empty)},
        {"an MP3 named .wma", [](const std::string& script) { return FakeMp3(1) + script; },
         nothing, NotWmaMessage(FileKind::Mp3)},
        {"an MP3 with a tag named .wma",
         [](const std::string& script) { return "ID3\x03" + std::string(20, '\0') + script; },
         nothing, NotWmaMessage(FileKind::Mp3)},
        {"a text file named .wma", [](const std::string& script) { return script; }, nothing,
         NotWmaMessage(FileKind::Other)},
    };
    for (const Case& c : cases) {
        Clear();
        const std::wstring pidFile = scratch_ / L"pid";
        const std::wstring input =
            InputBytes(c.input("\npidfile " + Utf8(pidFile) + "\n" + kWholeRun));
        c.prepare(Output());
        const std::vector<std::wstring> before = FolderNames();
        const FileOutcome outcome = Convert(input);
        EXPECT_EQ(outcome.kind, FileOutcome::Kind::Failed) << c.what;
        EXPECT_EQ(outcome.message, c.expected) << c.what;
        EXPECT_FALSE(FileExists(pidFile)) << "the converter was started: " << c.what;
        EXPECT_EQ(FolderNames(), before) << c.what;
        SetFileAttributesW(Output().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(FileRoad, Mp3HeldOpenByAPlayerIsRefused) {
    const std::wstring pidFile = scratch_ / L"pid";
    const std::wstring input = InputWithOldMp3("pidfile " + Utf8(pidFile) + "\ntouch\n");
    // A player reading the file, not letting it be renamed or deleted.
    const ScopedHandle player(CreateFileW(Output().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(player);
    EXPECT_EQ(Convert(input).message,
              "다른 프로그램이 기존 MP3를 사용하고 있어 교체할 수 없습니다. 그 프로그램을 닫은 뒤 "
              "다시 변환하십시오.");
    EXPECT_FALSE(FileExists(pidFile)) << "the converter was started";
    EXPECT_EQ(ReadTextFile(Output()), kOldMp3);
    EXPECT_EQ(FolderNames(), InputAndOutputOnly());
}

TEST_F(FileRoad, ReplaceRefusedAtTheEndLeavesTheOldMp3AndSaysWhy) {
    // A player opens the old MP3 while the converter runs and holds it.
    const std::wstring input = InputWithOldMp3("touch\nsleep 1200\n" + std::string(kWholeRun));
    ScopedHandle player;
    std::thread opener([&] {
        Sleep(500);
        player = ScopedHandle(CreateFileW(Output().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
    });
    const FileOutcome outcome = Convert(input);
    opener.join();
    ASSERT_TRUE(player);
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Failed);
    EXPECT_NE(outcome.message.find("기존 MP3는 그대로 두었습니다."), std::string::npos)
        << outcome.message;
    player.Close();
    EXPECT_EQ(ReadTextFile(Output()), kOldMp3);
    EXPECT_EQ(FolderNames(), InputAndOutputOnly());
}

// Something that has the old MP3 open for a moment as the run ends (a
// preview, another window's look at it) refuses the replace for that moment
// only: the replace is tried again, and the new MP3 takes its place. Here
// the old MP3 is held, sharing only reading, from while the converter runs
// until 30 ms after it ended, when the road is at its rename.
TEST_F(FileRoad, OldMp3HeldForAMomentAsTheRunEndsIsReplacedAllTheSame) {
    const ScratchFolder marks;
    const std::wstring pidFile = marks / L"pid";
    const std::wstring input =
        InputWithOldMp3("pidfile " + Utf8(pidFile) + "\ntouch\nsleep 300\n" + kWholeRun);
    std::string heldWhile;
    std::thread preview([&] {
        DWORD pid = 0;
        for (int wait = 0; wait < 1000 && !(std::ifstream(pidFile.c_str()) >> pid); ++wait)
            Sleep(5);
        const ScopedHandle converter(OpenProcess(SYNCHRONIZE, FALSE, pid));
        const ScopedHandle old(CreateFileW(Output().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
        if (!converter || !old) return;
        if (WaitForSingleObject(converter.Get(), 10000) != WAIT_OBJECT_0) return;
        Sleep(30);
        heldWhile = ReadShared(Output());
    });
    const FileOutcome outcome = Convert(input);
    preview.join();
    ASSERT_EQ(heldWhile, kOldMp3) << "the old MP3 was held until after the converter's end";
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Whole) << outcome.message;
    EXPECT_EQ(AudioOf(ReadTextFile(Output())), kNewMp3);
    EXPECT_EQ(FolderNames(), InputAndOutputOnly());
}

TEST_F(FileRoad, CopyProtectedFilesAreRefusedBeforeAnythingStarts) {
    // Two of the objects stand among the header's own objects and the third inside the header
    // extension, so the search has to cover both levels.
    const std::string headers[] = {
        asf_fixture::WithObjectAt(asf_fixture::kAfterFileProperties,
                                  asf_fixture::ContentEncryptionObject()),
        asf_fixture::WithObjectAt(asf_fixture::kAfterFileProperties,
                                  asf_fixture::ExtendedContentEncryptionObject()),
        asf_fixture::WithObjectInHeaderExtension(asf_fixture::AdvancedContentEncryptionObject()),
    };
    for (const std::string& header : headers) {
        Clear();
        const std::wstring pidFile = scratch_ / L"pid";
        // The fake converter would run the steps after the header's bytes.
        const std::wstring input =
            InputBytes(header + "\npidfile " + Utf8(pidFile) + "\n" + kWholeRun);
        // The old MP3 is added after the input because InputBytes, unlike InputWithOldMp3, makes
        // only the input.
        WriteTextFile(Output(), kOldMp3);
        const FileOutcome outcome = Convert(input);
        EXPECT_EQ(outcome.kind, FileOutcome::Kind::Failed);
        EXPECT_EQ(outcome.message, ProtectedInputMessage());
        EXPECT_FALSE(FileExists(pidFile)) << "the converter was started";
        EXPECT_EQ(ReadTextFile(Output()), kOldMp3);
        EXPECT_EQ(FolderNames(), InputAndOutputOnly());
    }
}

TEST_F(FileRoad, ConverterThatSaysTheFileIsProtectedGivesNoResult) {
    // The two notices differ in the part before the message and in the word "Ext", so neither may
    // be needed to recognize one. A whole run follows each notice, and its 10 seconds of MP3 must
    // still be thrown away.
    for (const char* notice : {"[asf @ 03c1e2a0] DRM protected stream detected, decoding will "
                               "likely fail!",
                               "[in#0 @ 03c1e2a0] Ext DRM protected stream detected, decoding will "
                               "likely fail!"}) {
        Clear();
        const FileOutcome outcome =
            Convert(InputWithOldMp3(std::string("err ") + notice + "\\r\\n\n" + kWholeRun));
        EXPECT_EQ(outcome.kind, FileOutcome::Kind::Failed) << notice;
        EXPECT_EQ(outcome.message, ProtectedInputMessage()) << notice;
        EXPECT_EQ(ReadTextFile(Output()), kOldMp3) << notice;
        EXPECT_EQ(FolderNames(), InputAndOutputOnly()) << notice;
    }
}

TEST_F(FileRoad, ConverterThatEndsWithoutAudioGivesNoResultAndSaysWhetherItFinished) {
    const struct {
        std::string script;
        std::string expected;
    } cases[] = {
        // It carried the run to its end, yet wrote no audio.
        {"touch\n" + std::string(kClosingStatistics), NoOutputMessage()},
        {"touch\nappend no frames here\n" + std::string(kClosingStatistics), NoOutputMessage()},
        {kClosingStatistics, NoOutputMessage()},
        // Ended by someone else before it got there.
        {"touch\n", UnfinishedRunMessage()},
        {"touch\nappend half a frame\n", UnfinishedRunMessage()},
        {"touch\nexit 1\n",
         "ffmpeg.exe가 MP3를 다 만들기 전에 종료되었습니다. 다른 프로그램이 ffmpeg.exe를 "
         "종료했을 수 있습니다. 다시 변환하십시오 (종료 코드 1)."},
    };
    for (const auto& c : cases) {
        Clear();
        const FileOutcome outcome =
            // Indented, as the converter describes its input: no reason.
            Convert(
                InputWithOldMp3("out \\x20 Duration: 00:00:10.00, start: 0\\r\\n\n" + c.script));
        EXPECT_EQ(outcome.kind, FileOutcome::Kind::Failed) << c.script;
        EXPECT_EQ(outcome.message, c.expected) << c.script;
        EXPECT_EQ(ReadTextFile(Output()), kOldMp3) << "the old MP3 is kept: " << c.script;
        EXPECT_EQ(FolderNames(), InputAndOutputOnly()) << c.script;
    }
}

TEST_F(FileRoad, InputAnotherProgramHoldsIsRefused) {
    const std::wstring pidFile = scratch_ / L"pid";
    const std::wstring input = InputWithOldMp3("pidfile " + Utf8(pidFile) + "\n" + kWholeRun);
    // A share mode of 0 refuses every other open, even one that only reads.
    const ScopedHandle editor(CreateFileW(input.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(editor);
    EXPECT_EQ(Convert(input).message, InputInUseMessage());
    EXPECT_FALSE(FileExists(pidFile));
    EXPECT_EQ(ReadTextFile(Output()), kOldMp3);
}

// "MY_S~XUH.mp3" can be the short name of "My Song Remix.mp3": an input named
// so must not take that other file for its old MP3.
TEST_F(FileRoad, OutputThatIsTheShortNameOfAnotherFileIsRefused) {
    const std::wstring other = scratch_ / L"My Song Remix.mp3";
    WriteTextFile(other, "another song");
    wchar_t shortPath[MAX_PATH];
    ASSERT_GT(GetShortPathNameW(other.c_str(), shortPath, MAX_PATH), 0u);
    const std::wstring shortName = FileNameOf(shortPath);
    // Where the file system makes no short names, the call returns the long one and the test stops
    // here.
    ASSERT_NE(shortName, L"My Song Remix.mp3") << "the file system gives no short names";
    // Swaps the ending of the short name: MY_S~XUH.mp3 gives the input MY_S~XUH.wma, whose output
    // name would then open My Song Remix.mp3.
    const std::wstring input = scratch_ / (shortName.substr(0, shortName.size() - 4) + L".wma");
    WriteTextFile(input, FakeWma("touch\n" + std::string(kWholeRun)));
    const FileOutcome outcome = ConvertOne(input, batchDisplay_);
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Failed);
    // The message has to give the long name, the one the user sees in the folder.
    EXPECT_NE(outcome.message.find("My Song Remix.mp3"), std::string::npos) << outcome.message;
    EXPECT_EQ(ReadTextFile(other), "another song");
    EXPECT_EQ(scratch_.Names().size(), 2u) << "nothing else was made";
}

// What a kill can leave, laid out directly (output_file.h): at most a file of
// ours beside the old MP3, or the new MP3 in place. Then a run of the same
// file that fails and one that succeeds.
TEST_F(FileRoad, NextRunClearsAwayWhatAKilledRunLeftAndNothingElse) {
    const EndedProcess killed;
    ASSERT_NE(killed.Id(), 0u) << "the killed run's process is gone";
    const std::string whole = FakeMp3(30);
    const struct {
        const char* what;
        std::optional<std::string> ownFile;  // what the killed run's file held
        bool newMp3InPlace;                  // the kill came after the final rename
    } states[] = {
        {"after our file was made", "", false},
        {"while the converter wrote", "fake mp3fragment", false},
        {"between the converter's end and the rename", whole, false},
        {"after the rename", std::nullopt, true},
    };
    for (const auto& state : states) {
        for (const bool oldMp3 : {true, false}) {
            for (const bool succeeds : {false, true}) {
                Clear();
                const std::wstring input = Input(succeeds ? kWholeRun : kFailingRun);
                const std::string before = state.newMp3InPlace ? whole
                                           : oldMp3            ? kOldMp3
                                                               : std::string();
                if (oldMp3 || state.newMp3InPlace) WriteTextFile(Output(), before);
                if (state.ownFile)
                    WriteTextFile(scratch_ / OwnFileName(killed.Id(), 0x1234abcdull),
                                  *state.ownFile);
                const FileOutcome outcome = Convert(input);
                const std::string label = std::string(state.what) +
                                          (oldMp3 ? ", an old MP3" : ", no old MP3") +
                                          (succeeds ? ", then whole" : ", then failed");
                if (succeeds) {
                    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Whole)
                        << label << ": " << outcome.message;
                    EXPECT_EQ(AudioOf(ReadTextFile(Output())), kNewMp3) << label;
                    EXPECT_EQ(FolderNames(), InputAndOutputOnly()) << label;
                } else if (oldMp3 || state.newMp3InPlace) {
                    EXPECT_EQ(ReadTextFile(Output()), before) << label << ": byte for byte";
                    EXPECT_FALSE(IsHidden(Output())) << label;
                    EXPECT_EQ(FolderNames(), InputAndOutputOnly()) << label;
                } else {
                    EXPECT_EQ(FolderNames(), InputOnly()) << label << ": the fragment is gone";
                }
                EXPECT_EQ(outcome.notice, "") << label;
            }
        }
    }
}

TEST_F(FileRoad, FilesOfARunStillGoingAreLeftAlone) {
    // Another batch of this process, and a run of another program that holds
    // its file the way a run does.
    const std::wstring ours = scratch_ / OwnFileName(GetCurrentProcessId(), 0xabcull);
    WriteTextFile(ours, "another batch's fragment");
    const std::wstring held = scratch_ / OwnFileName(4242, 0xdefull);
    WriteTextFile(held, "a held fragment");
    // Leaves out FILE_SHARE_DELETE, so the file cannot be deleted while this handle is open. The
    // hold protects it whatever process 4242 may be.
    const ScopedHandle holder(CreateFileW(held.c_str(), GENERIC_READ | GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    EXPECT_EQ(Convert(Input(kWholeRun)).kind, FileOutcome::Kind::Whole);
    EXPECT_EQ(ReadTextFile(ours), "another batch's fragment");
    // The holder has write access, so the file can be read only by an open that shares writing.
    EXPECT_EQ(ReadShared(held), "a held fragment");
}

// A file of ours is a killed run's whatever its maker's id opens now: no
// process, the maker ended and still held by someone, or a process that
// started after the file was made, this very process among them (the id
// given again). A file this process made since it started is a live run's.
// The file made before this process started comes from road_tests.sh, in a
// folder of its own, since no file call can set a file's creation time under
// Wine; a rename in its folder keeps it.
TEST_F(FileRoad, FilesOfRunsThatNoLongerRunAreDeletedWhateverTheirIdOpensNow) {
    const std::wstring folder = ExpectedEnvironment::Variable(L"VELMORA_OLDER_FOLDER");
    ASSERT_FALSE(folder.empty()) << "VELMORA_OLDER_FOLDER names the folder road_tests.sh made";
    const std::wstring older = folder + L"\\made before the tests";
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(older.c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE) << Utf8(older);
    FindClose(search);
    FILETIME started, exited, kernel, user;
    ASSERT_TRUE(GetProcessTimes(GetCurrentProcess(), &started, &exited, &kernel, &user));
    ASSERT_LT(Ticks(found.ftCreationTime), Ticks(started)) << "made before this process started";

    const EndedProcess gone;
    const EndedProcess held(EndedProcess::Handle::Held);
    ASSERT_NE(gone.Id(), 0u) << "an ended process that is gone";
    ASSERT_NE(held.Id(), 0u);
    const std::wstring ofGone = folder + L"\\" + OwnFileName(gone.Id(), 1);
    const std::wstring ofHeld = folder + L"\\" + OwnFileName(held.Id(), 2);
    const std::wstring ofThisIdBefore = folder + L"\\" + OwnFileName(GetCurrentProcessId(), 3);
    const std::wstring ofThisRun = folder + L"\\" + OwnFileName(GetCurrentProcessId(), 4);
    WriteTextFile(ofGone, "fragment");
    WriteTextFile(ofHeld, "fragment");
    ASSERT_TRUE(MoveFileW(older.c_str(), ofThisIdBefore.c_str()));
    WriteTextFile(ofThisRun, "another batch's fragment");

    const std::wstring input = folder + L"\\song.wma";
    WriteTextFile(input, FakeWma(kWholeRun));
    EXPECT_EQ(Convert(input).kind, FileOutcome::Kind::Whole);
    EXPECT_FALSE(FileExists(ofGone)) << "its maker is gone";
    EXPECT_FALSE(FileExists(ofHeld)) << "its maker has ended";
    EXPECT_FALSE(FileExists(ofThisIdBefore)) << "made before this process started";
    EXPECT_EQ(ReadTextFile(ofThisRun), "another batch's fragment");
}

TEST_F(FileRoad, LeftoversOfTheEarlierWayAreShownOrClearedNeverDeleted) {
    const std::wstring hiddenOld = scratch_ / L"~velmora-0123456789abcdef-1f.mp3";
    const std::wstring visibleOld = scratch_ / L"~velmora-89abcdef.mp3";
    const std::wstring marker = scratch_ / L"~velmora-fedcba9876543210.none";
    const std::wstring someoneElses = scratch_ / L"~velmora-notes.txt";
    WriteTextFile(hiddenOld, "an old MP3 kept hidden");
    SetFileAttributesW(hiddenOld.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    WriteTextFile(visibleOld, "an old MP3 shown before");
    WriteTextFile(marker, "");
    SetFileAttributesW(marker.c_str(), FILE_ATTRIBUTE_HIDDEN);
    WriteTextFile(someoneElses, "the user's own");

    const FileOutcome outcome = Convert(Input(kWholeRun));
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Whole);
    EXPECT_EQ(outcome.notice, EarlierLeftoverNotice(FileNameOf(hiddenOld)))
        << "named once, the one made visible";
    EXPECT_EQ(ReadTextFile(hiddenOld), "an old MP3 kept hidden");
    EXPECT_FALSE(IsHidden(hiddenOld));
    EXPECT_EQ(GetFileAttributesW(hiddenOld.c_str()) & FILE_ATTRIBUTE_ARCHIVE,
              static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE))
        << "its other attributes are kept";
    EXPECT_EQ(ReadTextFile(visibleOld), "an old MP3 shown before");
    EXPECT_FALSE(FileExists(marker));
    EXPECT_EQ(ReadTextFile(someoneElses), "the user's own");

    // The next run has nothing more to say.
    EXPECT_EQ(Convert(Input(kWholeRun)).notice, "");
}

// Announces 3:00, or 180 seconds, but writes 72 seconds and reports 00:01:12.02, which is where
// the 3:00 and 1:12 in the expected message come from.
constexpr char kShortRun[] =
    "out   Duration: 00:03:00.00, start: 0.000000, bitrate: 128 kb/s\\r\\n\ntouch\nmp3 72\n"
    "out size=  1125kB time=00:01:12.02 bitrate= 127.9kbits/s speed=49x\\r\\n\n";

TEST_F(FileRoad, ShortResultNeverReplacesAnOldMp3) {
    const FileOutcome outcome = Convert(InputWithOldMp3(kShortRun));
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Partial);
    EXPECT_EQ(outcome.message,
              "변환이 끝났지만 전체 3:00 중 1:12만 변환되었습니다. 원본 파일이 잘렸거나 손상되었을 "
              "수 있습니다.\n기존 MP3는 그대로 두었습니다.");
    EXPECT_EQ(ReadTextFile(Output()), kOldMp3);
    EXPECT_EQ(FolderNames(), InputAndOutputOnly());
}

TEST_F(FileRoad, ShortResultWithoutAnOldMp3IsKept) {
    const FileOutcome outcome = Convert(Input(kShortRun));
    EXPECT_EQ(outcome.message,
              "변환이 끝났지만 전체 3:00 중 1:12만 변환되었습니다. 원본 파일이 잘렸거나 손상되었을 "
              "수 있습니다.");
    EXPECT_EQ(AudioOf(ReadTextFile(Output())), FakeMp3(72)) << "it holds all that could be read";
    EXPECT_EQ(batchDisplay_.events.back(), "normal");
    EXPECT_EQ(batchDisplay_.Only("position").back(), "position 72")
        << "a short run does not fill the bar";
}

TEST_F(FileRoad, ShortResultNeverReplacesAFilePutAtTheNameMeanwhile) {
    const std::wstring input = Input("touch\nsleep 1000\n" + std::string(kShortRun));
    // No MP3 stands at the name when the run starts. The copy arrives at 400 ms, before the
    // converter writes its result, so only a look at the end of the run can find it.
    std::thread copier([&] {
        Sleep(400);
        WriteTextFile(Output(), "the user's own copy");
    });
    const FileOutcome outcome = Convert(input);
    copier.join();
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Partial);
    EXPECT_EQ(ReadTextFile(Output()), "the user's own copy");
    EXPECT_EQ(FolderNames(), InputAndOutputOnly());
}

TEST_F(FileRoad, DamagedSpotsAloneReplaceTheOldMp3WithAWarning) {
    const FileOutcome outcome = Convert(InputWithOldMp3(
        "out   Duration: 00:00:10.00, start: 0\\r\\n\ntouch\nmp3 10\n"
        "err [aist#0:0/wmav2 @ 01ee1d40] [dec:wmav2 @ 01f1c440] Error submitting packet to "
        "decoder: Operation not permitted\\r\\n\n"
        "out size= 9kB time=00:00:10.00 bitrate\\r\\n\n"));
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Damaged);
    EXPECT_EQ(outcome.message, "변환했지만 원본의 손상된 곳 1군데를 건너뛰었습니다.");
    EXPECT_EQ(AudioOf(ReadTextFile(Output())), kNewMp3);
}

TEST_F(FileRoad, WholeRunFillsTheBarWithoutAUsableTime) {
    // Some builds give no progress time for a file with cover art.
    const FileOutcome outcome = Convert(
        Input("out   Duration: 00:00:10.03, start: 0\\r\\n\ntouch\nmp3 10\n"
              "out frame=    0 fps=0.0 q=0.0 size=       0KiB time=N/A bitrate=N/A speed=N/A\\r\n"
              "out frame=    1 fps=0.1 q=-0.0 Lsize=     167KiB time=00:00:00.00 "
              "bitrate=1.5kbits/s\\r\\n\n"));
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Whole);
    EXPECT_EQ(batchDisplay_.Only("position").back(), "position 10");
}

// A disk of 256 KB, nearly full once the converter writes: however the
// converter says it, the user hears that the disk is full, and nothing of
// the run is left to fill it further. Less than 1 MB free counts as full
// even where the MP3 would still fit.
TEST_F(FileRoad, FullDiskIsToldAsSuchAndLeavesTheOldMp3) {
    const std::wstring disk = ExpectedEnvironment::Variable(L"VELMORA_SMALL_DISK");
    if (disk.empty()) GTEST_SKIP() << "no small disk could be mounted for this run";
    // The converter says when it has written; the test then frees some room
    // on the disk (another program's file deleted) and lets it end.
    const ScratchFolder marks;
    const std::wstring written = marks / L"written", go = marks / L"go";
    const std::wstring filler = disk + L"\\another program's file";
    const std::string waitsForRoom = "pidfile " + Utf8(written) + "\nwaitfile " + Utf8(go) + "\n";
    const struct {
        const char* what;
        const char* duration;
        std::string script;
        bool oldMp3;
        bool roomFreedAtTheEnd;
    } cases[] = {
        {"written until the disk was full", "00:00:30.00", "touch\nmp3 30\n", false, false},
        {"the same beside an old MP3", "00:00:30.00", "touch\nmp3 30\n", true, false},
        {"the trailer could not be written", "00:00:30.00",
         "touch\nmp3 30\nerr [out#0/mp3 @ 0123abcd] Error writing trailer: Invalid "
         "argument\\r\\n\nexit 0xFFFFFFEA\n",
         false, false},
        {"a write error with no words for it", "00:00:30.00", "touch\nmp3 30\nexit 1\n", true,
         false},
        // The converter ends with 0, saying nothing; room enough for the tag
        // came free since: the MP3 is short for want of room, not damaged.
        {"cut by the full disk, the converter ending with 0", "00:00:30.00",
         "touch\nmp3 30\n" + waitsForRoom, false, true},
        // A file of 1 s would fit in what is free, but less than 1 MB is.
        {"a failure with less than 1 MB free", "00:00:01.00", "exit 1\n", false, false},
    };
    for (const auto& c : cases) {
        const std::wstring input = disk + L"\\song.wma";
        const std::wstring output = disk + L"\\song.mp3";
        WriteTextFile(input, FakeWma("out   Duration: " + std::string(c.duration) +
                                     ", start: 0\\r\\n\n" + c.script));
        if (c.oldMp3) WriteTextFile(output, kOldMp3);
        if (c.roomFreedAtTheEnd) WriteTextFile(filler, std::string(64 << 10, 'f'));
        std::thread freer([&] {
            if (!c.roomFreedAtTheEnd) return;
            for (int wait = 0; wait < 1000 && !FileExists(written); ++wait) Sleep(10);
            DeleteFileW(filler.c_str());
            WriteTextFile(go, "");
        });
        const FileOutcome outcome = Convert(input);
        freer.join();
        EXPECT_EQ(outcome.kind, FileOutcome::Kind::Failed) << c.what;
        EXPECT_EQ(outcome.message, DiskFullMessage()) << c.what;
        if (c.oldMp3) {
            EXPECT_EQ(ReadTextFile(output), kOldMp3) << c.what;
        }
        EXPECT_EQ(FileExists(output), c.oldMp3) << c.what;
        size_t names = 0;
        for (const auto& entry : std::filesystem::directory_iterator(disk)) {
            EXPECT_FALSE(IsOwnFileName(entry.path().filename().wstring())) << c.what;
            ++names;
        }
        EXPECT_EQ(names, c.oldMp3 ? 2u : 1u) << c.what;
        DeleteFileW(input.c_str());
        DeleteFileW(output.c_str());
        DeleteFileW(written.c_str());
        DeleteFileW(go.c_str());
    }
}

// A CD, a read-only share: no file of ours can be made there, which is said
// before any converter starts, also where no MP3 stood.
TEST_F(FileRoad, MediumThatCannotBeWrittenIsNamedAndNothingStarts) {
    const std::wstring disk = ExpectedEnvironment::Variable(L"VELMORA_READ_ONLY_DISK");
    if (disk.empty()) GTEST_SKIP() << "no read-only disk could be mounted for this run";
    // The test cannot write a script onto this disk, so the place where a started converter would
    // leave its id comes from the environment as well.
    const std::wstring pidFile = ExpectedEnvironment::Variable(L"VELMORA_READ_ONLY_PID");
    // The first has no MP3 beside it and the second has one, and both must be refused in the same
    // way.
    for (const wchar_t* name : {L"alone.wma", L"beside.wma"}) {
        const FileOutcome outcome = Convert(disk + L"\\" + name);
        EXPECT_EQ(outcome.kind, FileOutcome::Kind::Failed) << Utf8(name);
        // rfind with position 0 tests only the beginning, because the reason after the colon is
        // not fixed here.
        EXPECT_EQ(outcome.message.rfind("이 폴더에는 MP3를 만들 수 없습니다: ", 0), 0u)
            << Utf8(name) << ": " << outcome.message;
        EXPECT_FALSE(FileExists(pidFile)) << "a converter was started for " << Utf8(name);
    }
    EXPECT_EQ(ReadTextFile(disk + L"\\beside.mp3"), "the old MP3");
    EXPECT_FALSE(FileExists(disk + L"\\alone.mp3"));
}

// Paths from 248 characters on reach every file call, and the converter, in
// the extended-length form, and convert as any other.

TEST_F(FileRoad, LongPathsConvertInTheExtendedForm) {
    const std::wstring top = scratch_ / std::wstring(60, L'l');
    struct Removal {
        std::wstring folder;
        ~Removal() { RemoveTreeLiterally(folder); }
    } removal{top};
    std::wstring folder = top;
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    while (folder.size() < 280) {
        folder += L"\\" + std::wstring(60, L'l');
        ASSERT_TRUE(CreateDirectoryW(ExtendedLengthForm(folder).c_str(), nullptr));
    }
    const std::wstring input = folder + L"\\song.wma";
    const std::wstring arguments = scratch_ / L"arguments.txt";
    WriteTextFile(ExtendedLengthForm(input),
                  FakeWma("args " + Utf8(arguments) + "\n" + std::string(kWholeRun)));
    WriteTextFile(ExtendedLengthForm(folder + L"\\song.mp3"), kOldMp3);

    const FileOutcome outcome = Convert(input);
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Whole) << outcome.message;
    EXPECT_EQ(AudioOf(ReadTextFile(ExtendedLengthForm(folder + L"\\song.mp3"))), kNewMp3);
    const std::string given = ReadTextFile(arguments);
    EXPECT_NE(given.find("-i\n" + Utf8(L"\\\\?\\" + input) + "\n"), std::string::npos) << given;
    EXPECT_NE(given.find(Utf8(L"\\\\?\\" + folder + L"\\~velmora-")), std::string::npos) << given;
}

// A path enters once: one that is whole already keeps every name (trailing
// dots and blanks are part of a name: "앨범." is not "앨범"); any other is
// made whole as the system makes it; both go to file calls in the extended
// form, whatever their length.
TEST(LongPath, FileCallsGetTheWholePathInTheExtendedForm) {
    const std::wstring longName(250, L'a');
    const struct {
        std::wstring path;
        std::wstring expected;
    } cases[] = {
        {LR"(C:\Music\song.wma)", LR"(\\?\C:\Music\song.wma)"},
        {LR"(C:\앨범.\song.wma)", LR"(\\?\C:\앨범.\song.wma)"},
        {LR"(C:\Music\song.wma. . )", LR"(\\?\C:\Music\song.wma. . )"},
        {LR"(C:\Music\Album\..\song.wma)", LR"(\\?\C:\Music\song.wma)"},
        {LR"(C:\Music\.\song.wma)", LR"(\\?\C:\Music\song.wma)"},
        {L"C:/Music/song.wma", LR"(\\?\C:\Music\song.wma)"},
        {LR"(C:\)" + longName + LR"(\..\song.wma)", LR"(\\?\C:\song.wma)"},
        {LR"(C:\)" + longName + LR"(\song.wma)", LR"(\\?\C:\)" + longName + LR"(\song.wma)"},
        {LR"(\\server\share\)" + longName, LR"(\\?\UNC\server\share\)" + longName},
        {LR"(\\?\C:\)" + longName + LR"(\..)", LR"(\\?\C:\)" + longName + LR"(\..)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathForFileCalls(c.path), c.expected) << Utf8(c.path);
    }
}

}  // namespace
