// One file's road with the fake converter: an existing MP3 is kept until the
// new one is whole, a short result never replaces it, and whatever a killed
// run left is found and undone by the next run of the same file.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "../conversion/asf_fixture.h"
#include "aside_record.h"
#include "converter_contract.h"
#include "file_by_handle.h"
#include "output_aside.h"
#include "path_text.h"
#include "recording_batch_display.h"
#include "scoped_handle.h"
#include "../conversion/runner_fixture.h"
#include "../win32/fake_mp3.h"

namespace {

// Plain text rather than MP3 frames, so it can never equal kNewMp3, and one comparison of content
// tells which of the two files stands at the output.
constexpr char kOldMp3[] = "the user's old MP3";
// A script for the fake converter, one step per line. The doubled backslashes keep \r\n as text
// inside a step, while the real newline ends the step. The run declares 10 seconds, writes 10
// seconds of MP3 and reports 10.01.
constexpr char kWholeRun[] =
    "out   Duration: 00:00:10.00, start: 0\\r\\n\ntouch\nmp3 10\n"
    "out size= 9kB time=00:00:10.01 bitrate\\r\\n\n";
// Must keep the same length as the "mp3 10" step in kWholeRun: the tests compare the whole content
// of the output with it.
const std::string kNewMp3 = FakeMp3(10);
// Fails after the output already holds some bytes, so a run of it also has a fragment to clear
// away.
constexpr char kFailingRun[] =
    "touch\nappend partial\nerr Error writing trailer: No space left on device\\r\\n\nexit 1\n";

// Each test lays out a folder, runs one file through ConvertOne and then compares the outcome, the
// content at the output and the full list of names in the folder. The list is what catches a
// forgotten aside or fragment.
class FileRoad : public Runner {
protected:
    // An input holding the script, with an old MP3 of its name beside it.
    std::wstring InputWithOldMp3(const std::string& script) {
        // The input is made first because Output() and the expected names go by the current input,
        // and the old MP3 has to land beside that one.
        const std::wstring input = Input(script);
        WriteTextFile(Output(), kOldMp3);
        return input;
    }

    // The display is shared by all runs of one test and Clear() does not reset it, so its events
    // add up over the cases of a table.
    FileOutcome Convert(const std::wstring& input) { return ConvertOne(input, batchDisplay_); }

    // Empties the folder for the next case of a table.
    void Clear() {
        for (const std::wstring& name : scratch_.Names()) {
            // A read-only file can refuse to be deleted, so the attributes are reset first.
            // remove_all also takes the folder that one case puts at the output's name.
            SetFileAttributesW((scratch_ / name).c_str(), FILE_ATTRIBUTE_NORMAL);
            std::error_code ignored;
            std::filesystem::remove_all(scratch_ / name, ignored);
        }
    }

    // Sorted, so that a comparison does not depend on the order in which the folder is listed.
    // Hidden files are in the list too, which is how a hidden aside left behind is noticed.
    std::vector<std::wstring> FolderNames() const {
        std::vector<std::wstring> names = scratch_.Names();
        std::sort(names.begin(), names.end());
        return names;
    }
    // Kept in the order FolderNames() sorts them, with .mp3 before .wma; another order would fail
    // the comparison though the same files are there.
    std::vector<std::wstring> InputAndOutputOnly() const {
        return {L"input" + std::to_wstring(runs_) + L".mp3",
                L"input" + std::to_wstring(runs_) + L".wma"};
    }
    // What a failed run must leave when there was no old MP3: the input alone.
    std::vector<std::wstring> InputOnly() const {
        return {L"input" + std::to_wstring(runs_) + L".wma"};
    }

    // The name under which a run keeps what stood at this run's output.
    std::wstring AsidePath(AsideKind kind, std::optional<std::uint64_t> index = {}) const {
        // The index is that of the file the converter writes. Without one, the name is that of an
        // aside whose output was not yet recorded. Output() goes into the key, so this must be
        // called after Input().
        return scratch_ / AsideFileName({OutputKeyOf(Output()), kind, index});
    }

    RecordingBatchDisplay batchDisplay_;
};

// The index belongs to the file and not to its name, so it can be compared with the one recorded
// in an aside's name. Asking for attributes alone, with full sharing, lets this work while a
// player holds the file.
std::uint64_t FileIndexOf(const std::wstring& path) {
    const ScopedHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
    FileFacts facts;
    ReadFileFacts(file.Get(), facts);
    return facts.index;
}

// A file's content, read as Explorer's preview would while a run holds the
// file open for a rename: sharing everything.
std::string ReadShared(const std::wstring& path) {
    // FILE_SHARE_DELETE is the part that matters: the run's handle has DELETE access, and an open
    // that does not share it is turned away.
    const ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
    // Reads at most 4096 bytes, plenty for the short texts compared here. If the open or the read
    // fails the result is empty, so the comparison fails instead of the helper.
    std::string content(4096, '\0');
    DWORD read = 0;
    if (!file || !ReadFile(file.Get(), content.data(), 4096, &read, nullptr)) read = 0;
    content.resize(read);
    return content;
}

bool IsHidden(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing file would
    // look hidden. As a missing file counts as not hidden, the tests that expect a visible file
    // also read its content.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
}

TEST_F(FileRoad, OldMp3SurvivesEveryWayAConversionCanFail) {
    // The failures differ in how far the output got: a fragment with an exit code, a fragment with
    // a crash, no output at all, and a progress field that cannot be read while the converter
    // still has 30 seconds to sleep.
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
        EXPECT_FALSE(IsHidden(Output())) << "the old MP3 is back as it was: " << script;
        EXPECT_EQ(FolderNames(), InputAndOutputOnly()) << "nothing else is left: " << script;
    }
}

TEST_F(FileRoad, FailedConversionWithoutAnOldFileLeavesNoMp3AtAll) {
    // Three stages of the output: partly written, made but empty, and never made. All must end
    // with the same folder.
    for (const char* script : {"touch\nappend partial\nexit 1\n", "touch\nexit 1\n", "exit 1\n"}) {
        Clear();
        const std::wstring input = Input(script);
        EXPECT_EQ(Convert(input).kind, FileOutcome::Kind::Failed) << script;
        EXPECT_EQ(FolderNames(), InputOnly()) << "not even an empty MP3: " << script;
    }
}

TEST_F(FileRoad, ConverterThatCannotStartLeavesTheOldMp3) {
    // Swaps the converter before the run, so the failure comes from starting the program and not
    // from a step of the script.
    InstallConverter(ProgramFolder() + L"\\needs_absent_library.exe");
    Convert(InputWithOldMp3("touch\n"));
    EXPECT_EQ(ReadTextFile(Output()), kOldMp3);
    EXPECT_EQ(FolderNames(), InputAndOutputOnly());
}

TEST_F(FileRoad, WholeConversionReplacesTheOldMp3AndLeavesNothingAside) {
    const FileOutcome outcome = Convert(InputWithOldMp3(kWholeRun));
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Whole);
    // A whole conversion has nothing to tell, and an empty message keeps it out of the batch's
    // report.
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(ReadTextFile(Output()), kNewMp3);
    EXPECT_EQ(FolderNames(), InputAndOutputOnly());
}

TEST_F(FileRoad, WhileTheConverterWritesTheOldMp3IsAsideHiddenAndHeld) {
    // The test looks into the folder while the fake converter sleeps.
    const std::wstring input = InputWithOldMp3("touch\nsleep 1500\n" + std::string(kWholeRun));
    // Written by the watcher thread without a lock. That holds because the test reads these
    // variables only after join().
    std::vector<std::wstring> asides;
    // Both start at the value that fails the test, so a watcher that never reaches an aside cannot
    // pass by accident.
    bool hidden = false, renamed = true;
    std::string asideContent;
    std::thread watcher([&] {
        // 700 ms falls well inside the converter's sleep of 1500 ms: the output has been touched,
        // and the new MP3 is not yet written.
        Sleep(700);
        for (const std::wstring& name : scratch_.Names()) {
            // rfind from position 0 is a test for the prefix; it skips the input and the output.
            if (name.rfind(kAsideNamePrefix, 0) != 0) continue;
            asides.push_back(name);
            hidden = IsHidden(scratch_ / name);
            // Read before the attempt to move it, because a move that succeeded would take the
            // file away from this name.
            asideContent = ReadShared(scratch_ / name);
            // Another window's run would try this on an aside it found.
            renamed = MoveFileExW((scratch_ / name).c_str(), (scratch_ / L"taken.mp3").c_str(), 0);
        }
    });
    Convert(input);
    watcher.join();
    // Stops the test here if the count is wrong, since asides[0] is used next.
    ASSERT_EQ(asides.size(), 1u);
    // The index can be read after the run because the file the converter wrote is the one that
    // stays at the output's name.
    EXPECT_EQ(ParseAsideFileName(asides[0]),
              (AsideRecord{OutputKeyOf(Output()), AsideKind::OldFile, FileIndexOf(Output())}))
        << "the aside names the output and the file the converter writes";
    EXPECT_TRUE(hidden);
    EXPECT_EQ(asideContent, kOldMp3);
    EXPECT_FALSE(renamed) << "nobody else can move the aside while the run goes on";
    EXPECT_EQ(ReadTextFile(Output()), kNewMp3);
}

TEST_F(FileRoad, RefusesBeforeAnythingStartsAndChangesNothing) {
    struct Case {
        const char* what;
        // Puts the obstacle at the output's name. It takes the path because each case has a new
        // input and so another output.
        std::function<void(const std::wstring& output)> prepare;
        std::string expected;
    };
    const Case cases[] = {
        {"read-only",
         [](const std::wstring& output) {
             WriteTextFile(output, kOldMp3);
             SetFileAttributesW(output.c_str(), FILE_ATTRIBUTE_READONLY);
         },
         "기존 MP3가 읽기 전용 파일이라 바꿀 수 없습니다"},
        {"a folder", [](const std::wstring& output) { CreateDirectoryW(output.c_str(), nullptr); },
         "MP3를 만들 자리에 같은 이름의 폴더가 있습니다. 폴더의 이름을 바꾸거나 옮긴 뒤 다시 "
         "변환하십시오"},
    };
    for (const Case& c : cases) {
        Clear();
        // Writing this file is the first step of the script, so its absence shows that the
        // converter was never started.
        const std::wstring pidFile = scratch_ / L"pid";
        const std::wstring input = Input("pidfile " + Utf8(pidFile) + "\ntouch\n");
        c.prepare(Output());
        // Taken after the obstacle is in place and before the run, so any file added or removed by
        // the refusal shows up as a difference.
        const std::vector<std::wstring> before = FolderNames();
        const FileOutcome outcome = Convert(input);
        EXPECT_EQ(outcome.kind, FileOutcome::Kind::Failed) << c.what;
        EXPECT_EQ(outcome.message, c.expected) << c.what;
        EXPECT_FALSE(FileExists(pidFile)) << "the converter was started: " << c.what;
        EXPECT_EQ(FolderNames(), before) << c.what;
        // No Clear() follows the last case, so the read-only attribute is taken off here to let
        // the file be deleted.
        SetFileAttributesW(Output().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(FileRoad, Mp3HeldOpenByAPlayerIsRefused) {
    const std::wstring pidFile = scratch_ / L"pid";
    const std::wstring input = InputWithOldMp3("pidfile " + Utf8(pidFile) + "\ntouch\n");
    // A player reading the file, not letting it be renamed or deleted.
    const ScopedHandle player(CreateFileW(Output().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
    // Without this handle the run would meet no obstacle, and the checks below would say nothing
    // about a held file.
    ASSERT_TRUE(player);
    EXPECT_EQ(Convert(input).message,
              "다른 프로그램이 기존 MP3를 쓰고 있어 바꿀 수 없습니다. 그 프로그램을 닫은 뒤 다시 "
              "변환하십시오");
    EXPECT_FALSE(FileExists(pidFile)) << "the converter was started";
    // Reading works while the player still holds the file, because the player shares reading.
    EXPECT_EQ(ReadTextFile(Output()), kOldMp3);
    EXPECT_EQ(FolderNames(), InputAndOutputOnly());
}

TEST_F(FileRoad, CopyProtectedFilesAreRefusedBeforeAnythingStarts) {
    // The protection can be declared in different places: as an object directly in the header, in
    // two forms, or nested in the header extension. Each place needs its own case.
    const std::string headers[] = {
        asf_fixture::WithObjectAt(asf_fixture::kAfterFileProperties,
                                  asf_fixture::ContentEncryptionObject()),
        asf_fixture::WithObjectAt(asf_fixture::kAfterFileProperties,
                                  asf_fixture::ExtendedContentEncryptionObject()),
        asf_fixture::WithObjectInHeaderExtension(asf_fixture::AdvancedContentEncryptionObject()),
    };
    for (const std::string& header : headers) {
        Clear();
        // The steps after the header would make a whole MP3, so a failure here can come only from
        // the header being read before the converter starts.
        const std::wstring pidFile = scratch_ / L"pid";
        // The fake converter would run the steps after the header's bytes.
        const std::wstring input =
            InputWithOldMp3(header + "\npidfile " + Utf8(pidFile) + "\n" + kWholeRun);
        const FileOutcome outcome = Convert(input);
        EXPECT_EQ(outcome.kind, FileOutcome::Kind::Failed);
        EXPECT_EQ(outcome.message, ProtectedInputMessage());
        EXPECT_FALSE(FileExists(pidFile)) << "the converter was started";
        EXPECT_EQ(ReadTextFile(Output()), kOldMp3);
        EXPECT_EQ(FolderNames(), InputAndOutputOnly());
    }
}

TEST_F(FileRoad, ConverterThatSaysTheFileIsProtectedGivesNoResult) {
    // The two notices differ in the bracketed prefix and in the word "Ext", so recognising them
    // cannot depend on one exact line.
    for (const char* notice : {"[asf @ 03c1e2a0] DRM protected stream detected, decoding will "
                               "likely fail!",
                               "[in#0 @ 03c1e2a0] Ext DRM protected stream detected, decoding will "
                               "likely fail!"}) {
        Clear();
        // Apart from the notice the run is a whole one with a good MP3, which shows that the
        // notice alone decides the outcome.
        const FileOutcome outcome =
            Convert(InputWithOldMp3(std::string("err ") + notice + "\\r\\n\n" + kWholeRun));
        EXPECT_EQ(outcome.kind, FileOutcome::Kind::Failed) << notice;
        EXPECT_EQ(outcome.message, ProtectedInputMessage()) << notice;
        EXPECT_EQ(ReadTextFile(Output()), kOldMp3) << notice;
        EXPECT_EQ(FolderNames(), InputAndOutputOnly()) << notice;
    }
}

TEST_F(FileRoad, ConverterThatEndsWellButWritesNoAudioGivesNoResult) {
    // No file, an empty file, and a file with bytes but no MP3 frames.
    for (const char* writes : {"", "touch\n", "touch\nappend no frames here\n"}) {
        Clear();
        // The converter ends normally and reports all 10 seconds, so neither its exit code nor its
        // progress is enough; the output itself has to hold audio.
        const FileOutcome outcome =
            Convert(InputWithOldMp3(std::string("out   Duration: 00:00:10.00, start: 0\\r\\n\n") +
                                    writes + "out size= 9kB time=00:00:10.00 bitrate\\r\\n\n"));
        EXPECT_EQ(outcome.kind, FileOutcome::Kind::Failed) << writes;
        EXPECT_EQ(outcome.message, NoOutputMessage()) << writes;
        EXPECT_EQ(ReadTextFile(Output()), kOldMp3) << "the old MP3 is kept: " << writes;
        EXPECT_EQ(FolderNames(), InputAndOutputOnly()) << writes;
    }
}

TEST_F(FileRoad, InputAnotherProgramHoldsIsRefused) {
    const std::wstring pidFile = scratch_ / L"pid";
    const std::wstring input = InputWithOldMp3("pidfile " + Utf8(pidFile) + "\n" + kWholeRun);
    // A share mode of 0 makes every other attempt to open the input for reading fail for as long
    // as this handle lives.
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
    // GetShortPathNameW gives 0 on failure. Where the file has no short name it succeeds and gives
    // the long one back, which the check on shortName below catches.
    ASSERT_GT(GetShortPathNameW(other.c_str(), shortPath, MAX_PATH), 0u);
    const std::wstring shortName = FileNameOf(shortPath);
    ASSERT_NE(shortName, L"My Song Remix.mp3") << "the file system gives no short names";
    // Drops the four characters of the extension: a short name such as MYSONG~1.MP3 gives the
    // input MYSONG~1.wma, whose output name would then open the other song.
    const std::wstring input = scratch_ / (shortName.substr(0, shortName.size() - 4) + L".wma");
    WriteTextFile(input, "touch\n" + std::string(kWholeRun));
    const FileOutcome outcome = ConvertOne(input, batchDisplay_);
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Failed);
    // The message has to give the long name, since that is the one the user sees in the folder.
    EXPECT_NE(outcome.message.find("My Song Remix.mp3"), std::string::npos) << outcome.message;
    EXPECT_EQ(ReadTextFile(other), "another song");
    EXPECT_EQ(scratch_.Names().size(), 2u) << "nothing else was made";
}

TEST_F(FileRoad, OldFileThatCannotGoBackIsShownWhereItIs) {
    // A player opens the failed run's MP3 before the run ends and holds it.
    const std::wstring input = InputWithOldMp3("touch\nappend partial\nsleep 1200\nexit 1\n");
    // Declared outside the thread so that the handle outlives it and is still held when the run
    // tries to clear up. The file is taken at 600 ms, halfway through the converter's sleep of
    // 1200 ms.
    ScopedHandle player;
    std::thread opener([&] {
        Sleep(600);
        player = ScopedHandle(CreateFileW(Output().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
    });
    const FileOutcome failed = Convert(input);
    opener.join();
    // The open shares reading alone, so it would fail if anything had the output open for writing
    // at that moment.
    ASSERT_TRUE(player);
    // The fragment could not be removed, so it is still at the output's name and its index is the
    // one in the aside's name.
    const std::wstring aside = AsidePath(AsideKind::OldFile, FileIndexOf(Output()));
    EXPECT_NE(failed.message.find(Utf8(FileNameOf(aside))), std::string::npos) << failed.message;
    EXPECT_EQ(ReadTextFile(aside), kOldMp3);
    EXPECT_FALSE(IsHidden(aside)) << "the user can see it";

    // Once the player lets go, the next run puts everything right.
    player.Close();
    // Rewrites the script inside the same input, so the output and its key stay the same and the
    // next run can find the aside.
    WriteTextFile(input, kWholeRun);
    EXPECT_EQ(Convert(input).kind, FileOutcome::Kind::Whole);
    EXPECT_EQ(ReadTextFile(Output()), kNewMp3);
    EXPECT_EQ(FolderNames(), InputAndOutputOnly());
}

// What a kill can leave at each step of the road (output_aside.h), laid out
// directly, then a run of the same file that fails and one that succeeds.
TEST_F(FileRoad, NextRunUndoesWhatAKilledRunLeft) {
    // One row is a folder as a kill leaves it: what the aside is, whether its name already holds
    // the output's index, what stands at the output, and whether the aside was already made
    // visible again.
    struct State {
        const char* what;
        AsideKind kind;
        bool indexRecorded;
        enum class Output { None, Empty, Fragment } output;
        bool asideVisible;
        const char* oldAfterFailure;  // the MP3 after a failing run; null: none
    };
    // OldFile asides hold the previous MP3, and NothingThere is an empty marker that no MP3
    // existed. Within each kind the rows go forward step by step: aside made, empty output made,
    // index recorded and converter writing. The two "putting back" rows are kills during the
    // undoing itself.
    const State states[] = {
        {"old file set aside", AsideKind::OldFile, false, State::Output::None, false, kOldMp3},
        {"empty file made", AsideKind::OldFile, false, State::Output::Empty, false, kOldMp3},
        {"converter writing", AsideKind::OldFile, true, State::Output::Fragment, false, kOldMp3},
        {"putting back: output removed", AsideKind::OldFile, true, State::Output::None, false,
         kOldMp3},
        {"putting back: made visible", AsideKind::OldFile, true, State::Output::None, true,
         kOldMp3},
        {"nothing there, marked", AsideKind::NothingThere, false, State::Output::None, false,
         nullptr},
        {"nothing there, empty file made", AsideKind::NothingThere, false, State::Output::Empty,
         false, nullptr},
        {"nothing there, converter writing", AsideKind::NothingThere, true, State::Output::Fragment,
         false, nullptr},
    };
    for (const State& state : states) {
        // After a failing run the folder shows the undoing by itself, as the new run adds nothing;
        // a succeeding run shows that the leftovers do not stand in the way of a new MP3.
        for (const bool succeeds : {false, true}) {
            Clear();
            const std::wstring input = Input(succeeds ? kWholeRun : kFailingRun);
            std::optional<std::uint64_t> index;
            if (state.output != State::Output::None) {
                WriteTextFile(Output(), state.output == State::Output::Fragment ? "fragment" : "");
                // Read after the output is written, because the recorded index has to be that of
                // the very file standing there.
                if (state.indexRecorded) index = FileIndexOf(Output());
            } else if (state.indexRecorded) {
                index = 12345;  // the index of an output removed since
            }
            const std::wstring aside = AsidePath(state.kind, index);
            // The marker for "nothing there" is empty, so putting it back as if it were an old MP3
            // would leave an empty file, which the check on names would show.
            WriteTextFile(aside, state.kind == AsideKind::OldFile ? kOldMp3 : "");
            if (!state.asideVisible) SetFileAttributesW(aside.c_str(), FILE_ATTRIBUTE_HIDDEN);

            const FileOutcome outcome = Convert(input);
            const std::string label =
                std::string(state.what) + (succeeds ? ", then whole" : ", then failed");
            if (succeeds) {
                EXPECT_EQ(outcome.kind, FileOutcome::Kind::Whole)
                    << label << ": " << outcome.message;
                EXPECT_EQ(ReadTextFile(Output()), kNewMp3) << label;
                EXPECT_EQ(FolderNames(), InputAndOutputOnly()) << label;
            } else if (state.oldAfterFailure) {
                EXPECT_EQ(ReadTextFile(Output()), state.oldAfterFailure) << label;
                EXPECT_FALSE(IsHidden(Output())) << label;
                EXPECT_EQ(FolderNames(), InputAndOutputOnly()) << label;
            } else {
                // With a failing run, the "fragment" of the killed run and the new "partial" must
                // both go, and the marker with them.
                EXPECT_EQ(FolderNames(), InputOnly()) << label << ": the fragment is never kept";
            }
        }
    }
}

TEST_F(FileRoad, FilePutAtTheNameAfterAKillIsKeptBesideTheOldOne) {
    const std::wstring input = Input(kWholeRun);
    WriteTextFile(Output(), "the user's own file, put here since");
    // One more than the real index, so the aside does not match the file at the output. That tells
    // the user's file from a fragment the killed run wrote, which could be deleted.
    const std::wstring aside = AsidePath(AsideKind::OldFile, FileIndexOf(Output()) + 1);
    WriteTextFile(aside, kOldMp3);
    SetFileAttributesW(aside.c_str(), FILE_ATTRIBUTE_HIDDEN);

    const FileOutcome outcome = Convert(input);
    const std::wstring kept = L"input" + std::to_wstring(runs_) + L" (이전).mp3";
    // The script would give a whole MP3, so the failure comes from finding two files that both
    // have to be kept.
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Failed) << "neither file is replaced";
    EXPECT_NE(outcome.message.find(Utf8(kept)), std::string::npos) << outcome.message;
    EXPECT_EQ(ReadTextFile(Output()), "the user's own file, put here since");
    EXPECT_EQ(ReadTextFile(scratch_ / kept), kOldMp3);
    EXPECT_FALSE(IsHidden(scratch_ / kept));
    // The input, the file at the output and the old MP3 under its new name.
    EXPECT_EQ(scratch_.Names().size(), 3u) << "no aside is left";
}

TEST_F(FileRoad, AsideOfARunStillGoingIsLeftAlone) {
    // Another window of the program converts the same file now: it holds its aside.
    const std::wstring pidFile = scratch_ / L"pid";
    const std::wstring input = Input("pidfile " + Utf8(pidFile) + "\n" + kWholeRun);
    WriteTextFile(Output(), "the other run's output");
    // The recorded index matches the output, just as after a kill while the converter was writing.
    // What sets this case apart is the open handle below.
    const std::wstring aside = AsidePath(AsideKind::OldFile, FileIndexOf(Output()));
    WriteTextFile(aside, kOldMp3);
    // Sharing reading and writing but not deletion is what keeps others from renaming or removing
    // the aside.
    const ScopedHandle otherRun(CreateFileW(aside.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(otherRun);
    const std::vector<std::wstring> before = FolderNames();
    const FileOutcome outcome = Convert(input);
    EXPECT_EQ(outcome.message, "다른 Velmora 창에서 이 파일을 변환하고 있습니다");
    EXPECT_FALSE(FileExists(pidFile));
    EXPECT_EQ(FolderNames(), before);
    // Needs the shared read: otherRun holds DELETE access, and an open that does not share
    // deletion would fail.
    EXPECT_EQ(ReadShared(aside), kOldMp3);
}

// Declares 180 seconds but writes and reports 72, and still ends without an error. The lengths
// alone give the shortfall away: 1:12 of 3:00.
constexpr char kShortRun[] =
    "out   Duration: 00:03:00.00, start: 0.000000, bitrate: 128 kb/s\\r\\n\ntouch\nmp3 72\n"
    "out size=  1125kB time=00:01:12.02 bitrate= 127.9kbits/s speed=49x\\r\\n\n";

TEST_F(FileRoad, ShortResultNeverReplacesAnOldMp3) {
    const FileOutcome outcome = Convert(InputWithOldMp3(kShortRun));
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Partial);
    // The second line of the message appears because an old MP3 was there; the next test expects
    // the same text without it.
    EXPECT_EQ(outcome.message,
              "변환이 끝났지만 전체 3:00 중 1:12만 변환되었습니다. 원본 파일이 잘렸거나 손상되었을 "
              "수 있습니다.\n기존 파일은 그대로 두었습니다");
    EXPECT_EQ(ReadTextFile(Output()), kOldMp3);
    EXPECT_EQ(FolderNames(), InputAndOutputOnly());
}

TEST_F(FileRoad, ShortResultWithoutAnOldMp3IsKept) {
    const FileOutcome outcome = Convert(Input(kShortRun));
    EXPECT_EQ(outcome.message,
              "변환이 끝났지만 전체 3:00 중 1:12만 변환되었습니다. 원본 파일이 잘렸거나 손상되었을 "
              "수 있습니다");
    EXPECT_EQ(ReadTextFile(Output()), FakeMp3(72)) << "it holds all that could be read";
    // The bar's last state stays normal: a short result is not shown there as an error.
    EXPECT_EQ(batchDisplay_.events.back(), "normal");
    EXPECT_EQ(batchDisplay_.Only("position").back(), "position 72")
        << "a short run does not fill the bar";
}

TEST_F(FileRoad, DamagedSpotsAloneReplaceTheOldMp3WithAWarning) {
    // The lengths agree at 10 seconds and the converter ends well; the one decoder error on its
    // error output is what makes the result damaged, and it gives the 1 in the message.
    const FileOutcome outcome = Convert(InputWithOldMp3(
        "out   Duration: 00:00:10.00, start: 0\\r\\n\ntouch\nmp3 10\n"
        "err [aist#0:0/wmav2 @ 01ee1d40] [dec:wmav2 @ 01f1c440] Error submitting packet to "
        "decoder: Operation not permitted\\r\\n\n"
        "out size= 9kB time=00:00:10.00 bitrate\\r\\n\n"));
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Damaged);
    EXPECT_EQ(outcome.message, "변환했지만 원본의 손상된 곳 1군데를 건너뛰었습니다");
    EXPECT_EQ(ReadTextFile(Output()), kNewMp3);
}

TEST_F(FileRoad, WholeRunFillsTheBarWithoutAUsableTime) {
    // Some builds give no progress time for a file with cover art.
    const FileOutcome outcome = Convert(
        Input("out   Duration: 00:00:10.03, start: 0\\r\\n\ntouch\nmp3 10\n"
              "out frame=    0 fps=0.0 q=0.0 size=       0KiB time=N/A bitrate=N/A speed=N/A\\r\n"
              "out frame=    1 fps=0.1 q=-0.0 Lsize=     167KiB time=00:00:00.00 "
              "bitrate=1.5kbits/s\\r\\n\n"));
    // The last time reported is 0 seconds against a declared 10.03, yet the output holds 10
    // seconds of MP3. Going by the reported time would call this run short.
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Whole);
    // The bar ends at 10 whole seconds although no progress line ever gave it a usable position.
    EXPECT_EQ(batchDisplay_.Only("position").back(), "position 10");
}

}  // namespace
