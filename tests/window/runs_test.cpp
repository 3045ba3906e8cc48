// Velmora.exe converting files through its window, driven from outside
// under Wine: one file and many, with the fake converter and the real one,
// closing during a run, a kill, names in any script.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

#include "win32/expected_environment.h"
#include "win32/fake_mp3.h"
#include "win32/fake_wma.h"
#include "win32/test_folders.h"
#include "window/installation.h"
#include "window/velmora_under_test.h"

namespace {

namespace fs = std::filesystem;

// The file is converted where it lies, not as a copy, so the MP3 appears beside the file that the
// variable names.
TEST(Velmora, ConvertsAFileThroughTheWindow) {
    const std::wstring input = Environment(L"VELMORA_E2E_WMA");  // 30 s, Korean names
    ASSERT_FALSE(input.empty()) << "VELMORA_E2E_WMA names the file to convert";
    Installation installation(Installation::Converter::Real);
    VelmoraUnderTest velmora(installation.Program());

    velmora.Open(input);
    EXPECT_TRUE(WaitUntil([&] { return !velmora.ButtonEnabled(); }, 5000))
        << "Open stays enabled during a run";
    // The bar counts in seconds of music: its maximum goes to 30 once the converter has told the
    // length of the 30-second file.
    EXPECT_TRUE(WaitUntil([&] { return velmora.BarMax() == 30; }, 10000));
    // This one is an ASSERT because the checks after it mean something only when the run has
    // ended.
    ASSERT_TRUE(WaitUntil([&] { return velmora.ButtonEnabled(); }, 60000));
    EXPECT_EQ(velmora.BarMax(), 30);
    EXPECT_EQ(velmora.BarPosition(), 30);
    EXPECT_EQ(velmora.CountMessageBoxes(), 0);
    EXPECT_TRUE(FileExists(Mp3Of(input)));
}

// Some builds give no progress time for a file with cover art; the run is
// whole all the same.
TEST(Velmora, CoverArtConvertsWithAFullBarAndNoWarning) {
    // Locals are destroyed in reverse order, so the window object goes first and the two folders
    // it works in go after it.
    ScratchFolder folder;
    const std::wstring input = CopyOfWma(L"VELMORA_E2E_COVER_WMA", folder, L"표지 있는 노래.wma");
    Installation installation(Installation::Converter::Real);
    VelmoraUnderTest velmora(installation.Program());
    // An ASSERT inside the helper returns from the helper alone. Without this wrapper the test
    // would go on to read the bar of a run that did not end.
    ASSERT_NO_FATAL_FAILURE(ConvertWithoutAMessage(velmora, input));
    EXPECT_EQ(velmora.BarMax(), 10);
    EXPECT_EQ(velmora.BarPosition(), 10);
}

TEST(Velmora, CutWmaIsReportedAsNotWhole) {
    ScratchFolder folder;
    const std::wstring input = CopyOfWma(L"VELMORA_E2E_LONG_WMA", folder, L"잘린 노래.wma");
    std::error_code ignored;
    // Multiplying before dividing keeps the integer result exact to a byte. 40 % of 3 minutes is
    // about 72 seconds, or 1:12, so the text check below stops at "1:1" and takes any length from
    // 1:10 to 1:19.
    fs::resize_file(input, fs::file_size(input) * 40 / 100, ignored);
    ASSERT_FALSE(ignored);
    Installation installation(Installation::Converter::Real);
    VelmoraUnderTest velmora(installation.Program());

    velmora.Open(input);
    const HWND box = velmora.FindMessageBox(60000);
    ASSERT_NE(box, nullptr);
    const MessageBoxSeen seen = VelmoraUnderTest::Read(box);
    EXPECT_EQ(seen.caption, L"Velmora");
    EXPECT_EQ(seen.icon, BoxIcon::Warning);
    // The header's 3 minutes against the 72 seconds that are there.
    EXPECT_EQ(seen.text.rfind(L"변환이 끝났지만 전체 3:00 중 1:1", 0), 0u) << Utf8(seen.text);
    // The last digit of the converted length stands between the two checked pieces of text and is
    // left open, since the cut need not fall on an exact second.
    EXPECT_NE(seen.text.find(L"만 변환되었습니다. 원본 파일이 잘렸거나 손상되었을 수 있습니다."),
              std::wstring::npos)
        << Utf8(seen.text);
    VelmoraUnderTest::Dismiss(box);
    EXPECT_TRUE(FileExists(Mp3Of(input))) << "with no old MP3, the partial one stays";
}

TEST(Velmora, CancellingTheDialogChangesNothing) {
    Installation installation(Installation::Converter::Fake);
    VelmoraUnderTest velmora(installation.Program());
    const HWND dialog = velmora.OpenDialog();
    ASSERT_NE(dialog, nullptr);
    VelmoraUnderTest::Cancel(dialog);
    // Nothing is expected to happen, so there is no event to wait for. The pause gives an unwanted
    // run or box time to show itself.
    Sleep(300);
    // 100 and 0 are the bar's values before any run, the same pair that
    // MissingConverterIsShownUnderTheProgramsTitle expects.
    EXPECT_EQ(velmora.BarMax(), 100);
    EXPECT_EQ(velmora.BarPosition(), 0);
    EXPECT_TRUE(velmora.ButtonEnabled());
    EXPECT_EQ(velmora.CountMessageBoxes(), 0);
}

TEST(Velmora, SecondConversionStartsFromAnEmptyBarAndTheLastPath) {
    Installation installation(Installation::Converter::Fake);
    VelmoraUnderTest velmora(installation.Program());
    // In these scripts a plain \n ends a step, while \\r and \\n reach the script as a backslash
    // and a letter, to stand for the line ends in the converter's output.
    const std::wstring first = installation.Script(
        L"first.wma",
        "out   Duration: 00:00:20.00, start: 0\\r\\n\nout size= 9kB time=00:00:20.00 bitrate\\r\n");
    // The sleeps hold each stage long enough to be seen from outside: first an empty bar with no
    // length known, then a maximum of 40 at position 0, then position 8, and at last the failure.
    const std::wstring second =
        installation.Script(L"second.wma",
                            "sleep 1500\nout   Duration: 00:00:40.00, start: 0\\r\\n\n"
                            "sleep 600\nout size= 9kB time=00:00:08.00 bitrate\\r\nsleep 600\n"
                            "exit 1\n");

    velmora.Open(first);
    // The button is enabled before the run starts too, so that alone would not show its end.
    // Position 20, the script's last progress time, rules out the moment before.
    ASSERT_TRUE(WaitUntil([&] { return velmora.ButtonEnabled() && velmora.BarPosition() == 20; }));
    EXPECT_EQ(velmora.BarMax(), 20);

    const HWND dialog = velmora.OpenDialog();
    ASSERT_NE(dialog, nullptr);
    const std::wstring offered = WindowText(VelmoraUnderTest::FileNameBox(dialog));
    EXPECT_NE(offered.find(L"first.wma"), std::wstring::npos) << "the dialog offers the last path";
    VelmoraUnderTest::Choose(dialog, second);
    ASSERT_TRUE(WaitUntil([&] { return !velmora.ButtonEnabled(); }, 5000));
    // The first run left the bar at 20. The script's opening sleep keeps the new length and
    // progress away while this is read.
    EXPECT_EQ(velmora.BarPosition(), 0) << "a new run starts from an empty bar";
    EXPECT_TRUE(WaitUntil([&] { return velmora.BarMax() == 40; }));
    // The length has arrived but the first progress time has not: the script sleeps between the
    // two.
    EXPECT_EQ(velmora.BarPosition(), 0);
    EXPECT_TRUE(WaitUntil([&] { return velmora.BarPosition() == 8; }));
    // A failed run leaves the bar where the converter got to.
    const HWND box = velmora.FindMessageBox(10000);
    ASSERT_NE(box, nullptr);
    VelmoraUnderTest::Dismiss(box);
    // Read after the box is gone, so this also shows that dismissing the error does not reset the
    // bar.
    EXPECT_EQ(velmora.BarPosition(), 8);
    EXPECT_TRUE(WaitUntil([&] { return velmora.ButtonEnabled(); }));
}

TEST(Velmora, UnreadableFieldShowsOneErrorBoxAndTheWindowStaysUsable) {
    Installation installation(Installation::Converter::Fake);
    VelmoraUnderTest velmora(installation.Program());
    // The progress time holds 1x2 where digits belong, and the message quotes just the part before
    // the dot. The long sleep before touch means that an output file would show the converter had
    // been left to run on.
    velmora.Open(installation.Script(L"bad.wma",
                                     "out   Duration: 00:00:30.00, start: 0\\r\\n\nsleep 600\n"
                                     "out size= 1kB time=1x2.50 bitrate\\r\nsleep 20000\ntouch\n"));

    const HWND box = velmora.FindMessageBox(10000);
    ASSERT_NE(box, nullptr);
    const MessageBoxSeen seen = VelmoraUnderTest::Read(box);
    EXPECT_EQ(seen.caption, L"Velmora");
    EXPECT_EQ(seen.text, L"'1x2' is not a valid integer value.");
    EXPECT_EQ(seen.icon, BoxIcon::Error);
    // Time for a second box to appear, so that the count of 1 below means something.
    Sleep(500);
    EXPECT_EQ(velmora.CountMessageBoxes(), 1);
    VelmoraUnderTest::Dismiss(box);

    EXPECT_TRUE(WaitUntil([&] { return velmora.ButtonEnabled(); }));
    // The length came through before the unreadable field, and the error does not take the bar's
    // maximum back.
    EXPECT_EQ(velmora.BarMax(), 30);
    // The converter was stopped: it never got to write the output.
    EXPECT_FALSE(FileExists(installation.PathOf(L"bad.mp3")));
    const HWND again = velmora.OpenDialog();
    ASSERT_NE(again, nullptr) << "Open works after the error";
    VelmoraUnderTest::Cancel(again);
}

TEST(Velmora, MissingConverterIsShownUnderTheProgramsTitle) {
    // The name the program file is given and the caption its boxes must then carry.
    struct Case {
        const wchar_t* programName;
        const wchar_t* title;
    };
    // The title is the file name up to its first dot. MY.CONV.EXE has to give My, with the second
    // letter lowered, while my.conv.exe keeps its small first letter.
    for (const Case& c : {Case{L"Velmora.exe", L"Velmora"}, Case{L"MY.CONV.EXE", L"My"},
                          Case{L"my.conv.exe", L"my"}}) {
        // Each case gets its own folder and its own process, since the title depends on the name
        // the program was started under.
        Installation installation(Installation::Converter::None, c.programName);
        VelmoraUnderTest velmora(installation.Program());
        velmora.Open(installation.Script(L"song.wma", "touch\n"));
        const HWND box = velmora.FindMessageBox(10000);
        ASSERT_NE(box, nullptr) << Utf8(c.programName);
        const MessageBoxSeen seen = VelmoraUnderTest::Read(box);
        EXPECT_EQ(seen.caption, c.title);
        EXPECT_EQ(seen.text,
                  L"ffmpeg.exe를 찾을 수 없습니다. Velmora.exe와 같은 폴더나 PATH에 있는 폴더에 "
                  L"두십시오.");
        VelmoraUnderTest::Dismiss(box);
        EXPECT_TRUE(WaitUntil([&] { return velmora.ButtonEnabled(); }));
        // No converter started, so the bar still has the values it has before a run.
        EXPECT_EQ(velmora.BarMax(), 100);
        EXPECT_EQ(velmora.BarPosition(), 0);
    }
}

TEST(Velmora, NeverRunsAConverterLyingBesideTheChosenFile) {
    Installation installation(Installation::Converter::None);
    ScratchFolder download;
    // The fake converter lies beside the song under the name the program looks for, and its script
    // would make song.mp3 if it were run. The expected box also needs a PATH without ffmpeg.exe,
    // as the message names PATH as the other place to put it.
    fs::copy_file(fs::path(ProgramFolder()) / "fake_converter.exe",
                  fs::path(download / L"ffmpeg.exe"));
    WriteTextFile(download / L"song.wma", FakeWma("touch\n"));
    VelmoraUnderTest velmora(installation.Program());
    velmora.Open(download / L"song.wma");
    const HWND box = velmora.FindMessageBox(10000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(
        VelmoraUnderTest::Read(box).text,
        L"ffmpeg.exe를 찾을 수 없습니다. Velmora.exe와 같은 폴더나 PATH에 있는 폴더에 두십시오.");
    VelmoraUnderTest::Dismiss(box);
    EXPECT_FALSE(FileExists(download / L"song.mp3"));
}

// A USB stick: the program and the converter at the root of a drive, which
// the test run maps to a folder of its own.
TEST(Velmora, FindsTheConverterBesideItAtADriveRoot) {
    const std::wstring drive = Environment(L"VELMORA_E2E_DRIVE");
    ASSERT_FALSE(drive.empty()) << "VELMORA_E2E_DRIVE names a drive mapped for the test";
    // The backslash matters: on Windows a drive letter and colon alone mean the current folder of
    // that drive, not its root.
    const std::wstring root = drive + L"\\";
    // The static form is used because the drive's root is no scratch folder that an Installation
    // could own. For the same reason the files are deleted by name at the end.
    Installation::Install(root, Installation::Converter::Fake);
    const std::wstring song = root + L"song.wma";
    WriteTextFile(song, FakeWma("touch\nmp3 1\n"));
    {
        // The inner scope destroys the window object before the clean-up below deletes the
        // program's file, which Windows would refuse while the program runs.
        VelmoraUnderTest velmora(root + L"Velmora.exe");
        ASSERT_NO_FATAL_FAILURE(ConvertWithoutAMessage(velmora, song));
    }
    for (const wchar_t* name : {L"Velmora.exe", L"ffmpeg.exe", L"song.wma", L"song.mp3"})
        DeleteFileW((root + name).c_str());
}

TEST(Velmora, ClosingDuringARunEndsTheProgramWhenTheRunIsDone) {
    Installation installation(Installation::Converter::Fake);
    VelmoraUnderTest velmora(installation.Program());
    velmora.Open(installation.Script(
        L"long.wma", "out   Duration: 00:00:30.00, start: 0\\r\\n\nsleep 2500\ntouch\nmp3 30\n"));
    // A maximum of 30 proves that the converter has started and sent its length. The script then
    // sleeps, so the close falls in the middle of the run.
    ASSERT_TRUE(WaitUntil([&] { return velmora.BarMax() == 30; }));
    velmora.RequestClose();
    Sleep(500);
    // Checked after a pause, so that a window that closes at once would be noticed. The output
    // file below then shows that the run went on to its last step.
    EXPECT_TRUE(IsWindowVisible(velmora.Form())) << "the window stays while the run goes on";
    EXPECT_TRUE(velmora.HasEnded(20000));
    EXPECT_TRUE(FileExists(installation.PathOf(L"long.mp3"))) << "the conversion was finished";
}

// A converter that never ends: the second close offers a way out.
class SecondClose : public testing::Test {
protected:
    static constexpr char kOldMp3[] = "the user's old MP3";

    // Runs before each test of the fixture and brings the program to the question. An ASSERT that
    // fails here keeps the test's body from running, so the bodies use question_ without checking
    // it again.
    void SetUp() override {
        // The old MP3 has to be there before the run starts, so that the tests can tell whether it
        // is put back or replaced.
        WriteTextFile(installation_.PathOf(L"hung.mp3"), kOldMp3);
        velmora_.Open(installation_.Script(
            L"hung.wma",
            "out   Duration: 00:00:30.00, start: 0\\r\\n\ntouch\nsleep 4000\nmp3 30\n"));
        ASSERT_TRUE(WaitUntil([&] { return velmora_.BarMax() == 30; }));
        velmora_.RequestClose();
        // Lets the program handle the first close by itself, so that the next one arrives as a
        // second request while the run is still going on.
        Sleep(300);
        velmora_.RequestClose();
        question_ = velmora_.FindMessageBox(5000);
        ASSERT_NE(question_, nullptr) << "the second close asks";
    }

    // The order of these members matters: velmora_ is built from installation_.Program(), so
    // installation_ must come first. In reverse, the window object is destroyed before the folder.
    Installation installation_{Installation::Converter::Fake};
    VelmoraUnderTest velmora_{installation_.Program()};
    HWND question_ = nullptr;
};

TEST_F(SecondClose, AsksWithNoAsTheDefault) {
    const MessageBoxSeen seen = VelmoraUnderTest::Read(question_);
    EXPECT_EQ(seen.caption, L"Velmora");
    EXPECT_EQ(seen.text,
              L"변환을 멈추고 Velmora를 종료할까요?\n지금 만들고 있는 MP3는 지워지고, WMA 파일과 "
              L"기존 MP3는 그대로 남습니다.");
    // The default button, which Enter presses, carries this style, so a hasty Enter leaves the run
    // alone.
    EXPECT_TRUE(GetWindowLongW(GetDlgItem(question_, IDNO), GWL_STYLE) & BS_DEFPUSHBUTTON);
    VelmoraUnderTest::Answer(question_, IDNO);
}

TEST_F(SecondClose, YesStopsTheConverterAndPutsTheOldFileBack) {
    VelmoraUnderTest::Answer(question_, IDYES);
    // The limit is kept below the script's sleep of 4000, so that a program waiting for the
    // converter to finish by itself is told from one that stops it.
    EXPECT_TRUE(velmora_.HasEnded(2000)) << "the program ends without waiting for the converter";
    EXPECT_EQ(ReadTextFile(installation_.PathOf(L"hung.mp3")), kOldMp3);
    // The full list of names shows that no working file of the stopped run stays behind. Names()
    // sorts by character code, which puts the capital V before the small letters.
    EXPECT_EQ(installation_.Names(),
              (std::vector<std::wstring>{L"Velmora.exe", L"ffmpeg.exe", L"hung.mp3", L"hung.wma"}));
}

TEST_F(SecondClose, NoLetsTheRunFinish) {
    VelmoraUnderTest::Answer(question_, IDNO);
    // Still running after the answer, so No does not end the program by itself. The next check
    // shows that the first close stays in force and takes effect once the script is done.
    EXPECT_FALSE(velmora_.HasEnded(1000));
    EXPECT_TRUE(velmora_.HasEnded(20000)) << "the first close still ends the program";
    // The script's last step, mp3 30, makes the audio compared here, so the old file has been
    // replaced by the finished one.
    EXPECT_EQ(AudioOf(ReadTextFile(installation_.PathOf(L"hung.mp3"))), FakeMp3(30));
}

// Velmora killed during a conversion (Task Manager, a power cut): the next
// run of the same file finds what the killed one left and undoes it.
TEST(KilledRun, NextRunOfTheFileLeavesTheFolderAsIfNothingHadHappened) {
    constexpr char kOldMp3[] = "the user's old MP3";
    constexpr char kWhole[] =
        "out   Duration: 00:00:10.00, start: 0\\r\\n\ntouch\nmp3 10\n"
        "out size= 9kB time=00:00:10.00 bitrate\\r\\n\n";
    // Four cases: with or without an old MP3, each followed by a failed and by a whole run. Each
    // starts from a fresh installation, so no case sees what another left.
    for (const bool oldMp3 : {true, false}) {
        for (const bool nextRunWhole : {false, true}) {
            const std::string label = std::string(oldMp3 ? "with" : "without") + " an old MP3, " +
                                      (nextRunWhole ? "then whole" : "then failed");
            Installation installation(Installation::Converter::Fake);
            // The script creates the output, puts a fragment in it and then ends the program that
            // started it, so Velmora has no chance to clean up.
            const std::wstring input =
                installation.Script(L"곡.wma",
                                    "out   Duration: 00:00:30.00, start: 0\\r\\n\ntouch\n"
                                    "append fragment\nkillparent\nsleep 5000\n");
            const std::wstring output = installation.PathOf(L"곡.mp3");
            if (oldMp3) WriteTextFile(output, kOldMp3);
            {
                VelmoraUnderTest killed(installation.Program());
                killed.Open(input);
                // Nothing here closes the window, so the program can only have ended through the
                // script. Until it has, the folder's contents are not settled.
                ASSERT_TRUE(killed.HasEnded(20000)) << label << ": the converter ended Velmora";
            }
            // Killed, it left its own file beside the old MP3, untouched.
            std::vector<std::wstring> left = installation.Names();
            // The program, the converter, the WMA and one left-over file make 4, and the old MP3
            // makes 5.
            ASSERT_EQ(left.size(), oldMp3 ? 5u : 4u) << label;
            EXPECT_EQ(std::count_if(left.begin(), left.end(),
                                    [](const std::wstring& name) {
                                        // rfind with position 0 looks at the start of the name
                                        // alone, so this tests for the prefix.
                                        return name.rfind(L"~velmora-", 0) == 0;
                                    }),
                      1)
                << label;
            if (oldMp3) {
                EXPECT_EQ(ReadTextFile(output), kOldMp3) << label;
            }

            // Overwrites the script under the same name: the path stays the one the killed run
            // worked on, and just the outcome changes.
            installation.Script(L"곡.wma", nextRunWhole ? kWhole : "touch\nexit 1\n");
            VelmoraUnderTest next(installation.Program());
            next.Open(input);
            // After a failed run the box is waited for as well, since the lines below read and
            // dismiss it.
            ASSERT_TRUE(WaitUntil([&] {
                return next.ButtonEnabled() && (nextRunWhole || next.FindMessageBox(0));
            })) << label;
            // A whole run should show no box, so one is given some time to appear. After a failure
            // the wait above has already seen it.
            const HWND box = next.FindMessageBox(nextRunWhole ? 500 : 0);
            EXPECT_EQ(box != nullptr, !nextRunWhole) << label;
            if (box) VelmoraUnderTest::Dismiss(box);

            std::vector<std::wstring> expected = {L"Velmora.exe", L"ffmpeg.exe", L"곡.wma"};
            // An MP3 belongs in the folder if there was one before or if this run made one. It is
            // missing in one case of the four: no old MP3 and a failed run.
            if (oldMp3 || nextRunWhole) expected.push_back(L"곡.mp3");
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(installation.Names(), expected) << label << ": nothing else is left";
            if (nextRunWhole) {
                EXPECT_EQ(AudioOf(ReadTextFile(output)), FakeMp3(10)) << label;
            } else if (oldMp3) {
                EXPECT_EQ(ReadTextFile(output), kOldMp3)
                    << label << ": the old MP3, not the fragment";
                // For a missing file GetFileAttributesW returns a value with all bits set, so this
                // fails both when the old MP3 is gone and when it was left hidden.
                EXPECT_FALSE(GetFileAttributesW(output.c_str()) & FILE_ATTRIBUTE_HIDDEN) << label;
            }
        }
    }
}

// Several files at once: picked in the dialog or dropped on the window.
class Batch : public testing::Test {
protected:
    // A script that notes when it starts and ends, so the test can tell the
    // order and that no two ran at once.
    std::wstring Song(const std::wstring& folder, const std::wstring& name,
                      const std::string& middle = "sleep 200\n") {
        // The name up to its first dot, so 10.wma leaves "start 10" and "end 10" in the notes.
        const std::string number = Utf8(name.substr(0, name.find(L'.')));
        const std::wstring path = folder + L"\\" + name;
        // The start is noted before anything else and the end after the last output, so a file
        // that was begun and not finished shows as a start without an end. The middle steps run
        // before the output is created and set how long the file takes.
        WriteTextFile(
            path, FakeWma("note start " + number +
                          "\nout   Duration: 00:00:10.00, start: 0\\r\\n\n" + middle +
                          "touch\nmp3 10\nout size= 9kB time=00:00:10.00 bitrate\\r\\n\nnote end " +
                          number + "\n"));
        return path;
    }
    // The notes lie in the folder of the songs, so a test with subfolders has to read each
    // folder's own. Tests that expect no run count on a missing notes.txt reading as empty text.
    std::string Notes(const std::wstring& folder) const {
        return ReadTextFile(folder + L"\\notes.txt");
    }
    std::wstring Folder() const { return installation_.PathOf(L""); }

    Installation installation_{Installation::Converter::Fake};
};

TEST_F(Batch, FilesPickedInTheDialogAllConvertWithTheCaptionCountingFinishedFiles) {
    const std::wstring folder = installation_.PathOf(L"앨범");
    CreateDirectoryW(folder.c_str(), nullptr);
    // The longer sleep keeps the batch running while the caption is read and the drop is tried.
    for (const wchar_t* name : {L"10.wma", L"2.wma", L"1.wma"}) Song(folder, name, "sleep 600\n");
    // Lies in the same folder but is not picked in the dialog, so 99.mp3 could come only from the
    // drop made during the batch.
    const std::wstring late = Song(folder, L"99.wma");
    VelmoraUnderTest velmora(installation_.Program());
    velmora.OpenMany(folder, {L"10.wma", L"1.wma", L"2.wma"});
    EXPECT_TRUE(WaitUntil([&] { return WindowText(velmora.Form()) == L"Velmora (0/3)"; }, 10000))
        << Utf8(WindowText(velmora.Form()));
    // Drops are not taken while a batch runs.
    velmora.Drop({late});
    ASSERT_TRUE(WaitUntil([&] { return velmora.ButtonEnabled(); }, 30000));
    // Gives a run started late by the ignored drop time to show before the checks.
    Sleep(300);
    for (const wchar_t* name : {L"1.mp3", L"2.mp3", L"10.mp3"})
        EXPECT_TRUE(FileExists(folder + L"\\" + name)) << Utf8(name);
    EXPECT_FALSE(FileExists(folder + L"\\99.mp3"));
    EXPECT_EQ(velmora.CountMessageBoxes(), 0) << "every file was whole";
    EXPECT_EQ(WindowText(velmora.Form()), L"Velmora");
    const HWND dialog = velmora.OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // 10.wma was the first name passed to OpenMany, though it is neither the first by number nor
    // the first in the alphabet.
    EXPECT_NE(WindowText(VelmoraUnderTest::FileNameBox(dialog)).find(L"10.wma"), std::wstring::npos)
        << "the dialog offers the first file it gave";
    VelmoraUnderTest::Cancel(dialog);
}

TEST_F(Batch, AFailedFileDoesNotStopTheOthersAndIsReportedAtTheEnd) {
    Song(Folder(), L"1.wma");
    // The path goes through EscapedForScript because the script would take its backslashes as
    // escapes. The error line begins with the full path, while the report is to show the bare file
    // name and the reason after it.
    WriteTextFile(installation_.PathOf(L"2.wma"),
                  FakeWma("note start 2\ntouch\nerr " +
                          EscapedForScript(Utf8(installation_.PathOf(L"2.wma"))) +
                          ": Invalid data found when processing input\\r\\n\n"
                          "exit 1\n"));
    Song(Folder(), L"3.wma");
    VelmoraUnderTest velmora(installation_.Program());
    velmora.OpenMany(Folder(), {L"1.wma", L"2.wma", L"3.wma"});
    const HWND box = velmora.FindMessageBox(30000);
    ASSERT_NE(box, nullptr);
    const MessageBoxSeen seen = VelmoraUnderTest::Read(box);
    EXPECT_EQ(seen.caption, L"Velmora");
    EXPECT_EQ(seen.icon, BoxIcon::Error);
    EXPECT_EQ(
        seen.text,
        L"3개 중 2개를 변환했습니다.\n2.wma: WMA 파일이 아니거나 손상된 파일입니다 (ffmpeg.exe: "
        L"Invalid data found when processing input).");
    Sleep(300);
    EXPECT_EQ(velmora.CountMessageBoxes(), 1) << "one report for the batch";
    VelmoraUnderTest::Dismiss(box);
    EXPECT_TRUE(FileExists(installation_.PathOf(L"1.mp3")));
    // The script had created its output with touch before failing, so the unfinished file must
    // have been removed.
    EXPECT_FALSE(FileExists(installation_.PathOf(L"2.mp3")));
    EXPECT_TRUE(FileExists(installation_.PathOf(L"3.mp3")));
}

// An album folder as a media player leaves it, its old MP3s beside: all
// whole, so nothing is said at all.
TEST_F(Batch, DroppedFolderIsSearchedWithItsSubfoldersAndAWholeRunEndsQuietly) {
    const std::wstring album = installation_.PathOf(L"Album");
    CreateDirectoryW(album.c_str(), nullptr);
    CreateDirectoryW((album + L"\\CD 2").c_str(), nullptr);
    Song(album, L"2.WMA");
    Song(album + L"\\CD 2", L"3.wma");
    Song(album, L"1.wma");
    WriteTextFile(album + L"\\1.mp3", "the old MP3");
    for (const wchar_t* name : {L"Folder.jpg", L"AlbumArtSmall.jpg", L"desktop.ini"}) {
        WriteTextFile(album + L"\\" + name, "the player's");
        SetFileAttributesW((album + L"\\" + name).c_str(),
                           FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    }
    VelmoraUnderTest velmora(installation_.Program());
    velmora.Drop({album});
    ASSERT_TRUE(WaitUntil([&] { return !velmora.ButtonEnabled(); }, 5000));
    // The old MP3 is the user's: asked about first.
    const HWND question = velmora.FindQuestion(20000);
    ASSERT_NE(question, nullptr);
    // The answer to replace: 1.wma is then converted too, and its old MP3 is overwritten.
    VelmoraUnderTest::Press(question, L"바꾸기");
    ASSERT_TRUE(WaitUntil([&] { return velmora.ButtonEnabled(); }, 30000));
    EXPECT_EQ(velmora.FindMessageBox(1000), nullptr) << "no box after a whole run";
    std::string notes = Notes(album) + Notes(album + L"\\CD 2");
    // Sorts the single characters, not the lines, and the same is done to the expected text. The
    // files may thus run in any order, but each number must still occur twice, once for its start
    // and once for its end.
    std::sort(notes.begin(), notes.end());
    std::string expected = "start 1\nend 1\nstart 2\nend 2\nstart 3\nend 3\n";
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(notes, expected) << "each file converted once";
    EXPECT_EQ(AudioOf(ReadTextFile(album + L"\\1.mp3")), FakeMp3(10));
    EXPECT_TRUE(FileExists(album + L"\\2.mp3"));
    EXPECT_TRUE(FileExists(album + L"\\CD 2\\3.mp3"));
}

// The user's MP3s in a dropped folder are asked about once, before anything
// starts, named by their path in the folder: "건너뛰기" (the default) leaves
// them and their WMAs alone and converts the rest, "취소" and Esc convert
// nothing.
TEST_F(Batch, TheUsersMp3sAreAskedAboutOnceAndEachAnswerDoesWhatItSays) {
    const std::wstring album = installation_.PathOf(L"Album");
    CreateDirectoryW(album.c_str(), nullptr);
    CreateDirectoryW((album + L"\\CD 2").c_str(), nullptr);
    Song(album, L"1.wma");
    Song(album, L"2.wma");
    Song(album + L"\\CD 2", L"3.wma");
    WriteTextFile(album + L"\\1.mp3", "a rip of the user's");
    WriteTextFile(album + L"\\CD 2\\3.mp3", "another rip of the user's");
    VelmoraUnderTest velmora(installation_.Program());

    // Both ways of cancelling are tried in one window. As neither converts anything, the second
    // drop finds the folder unchanged and has to ask the same question again.
    for (const bool escape : {false, true}) {
        velmora.Drop({album});
        const HWND question = velmora.FindQuestion(20000);
        ASSERT_NE(question, nullptr);
        const std::wstring texts = VelmoraUnderTest::QuestionTexts(question);
        EXPECT_NE(texts.find(L"Velmora가 만들지 않은 기존 MP3 2개가 있습니다."), std::wstring::npos)
            << Utf8(texts);
        // A file at the top of the dropped folder is listed by its bare name, one in a subfolder
        // with the subfolder before it.
        EXPECT_NE(texts.find(L"1.mp3\n"), std::wstring::npos) << Utf8(texts);
        EXPECT_NE(texts.find(L"CD 2\\3.mp3"), std::wstring::npos) << Utf8(texts);
        EXPECT_TRUE(VelmoraUnderTest::IsDefaultButton(
            VelmoraUnderTest::QuestionButton(question, L"건너뛰기")));
        if (escape) {
            VelmoraUnderTest::Escape(question);
        } else {
            VelmoraUnderTest::Press(question, L"취소");
        }
        ASSERT_TRUE(WaitUntil([&] { return velmora.ButtonEnabled(); }, 10000));
        EXPECT_EQ(velmora.FindMessageBox(500), nullptr) << "nothing to say";
        EXPECT_EQ(Notes(album) + Notes(album + L"\\CD 2"), "") << "nothing converted";
        EXPECT_FALSE(FileExists(album + L"\\2.mp3"));
    }

    velmora.Drop({album});
    const HWND question = velmora.FindQuestion(20000);
    ASSERT_NE(question, nullptr);
    VelmoraUnderTest::Press(question, L"건너뛰기");
    // The new file is waited for first: the button alone could be seen enabled before the run has
    // begun.
    ASSERT_TRUE(WaitUntil([&] { return FileExists(album + L"\\2.mp3"); }, 30000));
    ASSERT_TRUE(WaitUntil([&] { return velmora.ButtonEnabled(); }, 30000));
    // The whole of the notes is compared, so this also shows that 1.wma and 3.wma were not
    // converted and then thrown away.
    EXPECT_EQ(Notes(album) + Notes(album + L"\\CD 2"), "start 2\nend 2\n");
    EXPECT_EQ(ReadTextFile(album + L"\\1.mp3"), "a rip of the user's");
    EXPECT_EQ(ReadTextFile(album + L"\\CD 2\\3.mp3"), "another rip of the user's");
}

TEST_F(Batch, ADropWithoutAWmaSaysSo) {
    const std::wstring folder = installation_.PathOf(L"Photos");
    CreateDirectoryW(folder.c_str(), nullptr);
    WriteTextFile(folder + L"\\cover.txt", "not music");
    VelmoraUnderTest velmora(installation_.Program());
    velmora.Drop({folder});
    const HWND box = velmora.FindMessageBox(10000);
    ASSERT_NE(box, nullptr);
    const MessageBoxSeen seen = VelmoraUnderTest::Read(box);
    // The information icon, blue as the question icon is: neither warning nor error.
    EXPECT_EQ(seen.icon, BoxIcon::Question);
    // The one skipped file is cover.txt. The folder itself is not counted.
    EXPECT_EQ(seen.text,
              L"끌어다 놓은 파일과 폴더에 WMA 파일이 없습니다.\nWMA가 아닌 파일 1개는 "
              L"건너뛰었습니다.");
    VelmoraUnderTest::Dismiss(box);
}

// More failures than a message box holds: every one of them is named, in the
// report window, after the summary.
TEST_F(Batch, ManyFailuresAreAllNamedInTheReportWindow) {
    const std::wstring folder = installation_.PathOf(L"Broken");
    CreateDirectoryW(folder.c_str(), nullptr);
    for (int i = 1; i <= 25; ++i) {
        // Script takes a path below the installation's folder, so these land in the folder created
        // above.
        installation_.Script(L"Broken\\" + std::to_wstring(i) + L".wma",
                             "err Invalid data found when processing input\\r\\n\nexit 1\n");
    }
    Song(folder, L"26.wma");
    VelmoraUnderTest velmora(installation_.Program());
    velmora.Drop({folder});
    const HWND report = velmora.FindReportWindow(30000);
    ASSERT_NE(report, nullptr);
    // 25 broken files and the one good song make 26, of which 1 was converted.
    EXPECT_EQ(VelmoraUnderTest::ReportSummary(report), L"26개 중 1개를 변환했습니다.");
    const std::wstring text = VelmoraUnderTest::ReportText(report);
    for (int i = 1; i <= 25; ++i) {
        EXPECT_NE(text.find(std::to_wstring(i) + L".wma: "), std::wstring::npos) << i;
    }
    EXPECT_EQ(text.find(L"외 "), std::wstring::npos) << "nothing is cut";
    EXPECT_EQ(velmora.CountMessageBoxes(), 0) << "no message box besides";
    // Sends what a click on the window's cancel button sends. Posting returns at once, so the test
    // does not hang on the other process while the window closes.
    PostMessageW(report, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(report) && velmora.ButtonEnabled(); }));
}

TEST_F(Batch, ClosingLetsTheRunningFilesFinishAndStartsNoOther) {
    // More files than converters may run at once on this machine.
    SYSTEM_INFO system = {};
    GetNativeSystemInfo(&system);
    // Two files more than there are processors, for example 10 files on 8, so that some are still
    // waiting when the window is closed.
    const int files = static_cast<int>(system.dwNumberOfProcessors) + 2;
    std::vector<std::wstring> names;
    for (int i = 1; i <= files; ++i) {
        names.push_back(std::to_wstring(i) + L".wma");
        Song(Folder(), names.back(), "sleep 1500\n");
    }
    VelmoraUnderTest velmora(installation_.Program());
    velmora.OpenMany(Folder(), names);
    // Closing before any file has started would leave nothing to finish, so the first note is
    // waited for.
    ASSERT_TRUE(
        WaitUntil([&] { return Notes(Folder()).find("start") != std::string::npos; }, 10000));
    velmora.RequestClose();
    EXPECT_TRUE(velmora.HasEnded(20000));
    const std::string notes = Notes(Folder());
    int started = 0, ended = 0;
    for (size_t at = notes.find("start"); at != std::string::npos; at = notes.find("start", at + 1))
        ++started;
    for (size_t at = notes.find("end"); at != std::string::npos; at = notes.find("end", at + 1))
        ++ended;
    EXPECT_GE(started, 1);
    // With as many starts as files, nothing would have been held back and the test would prove
    // nothing about the close.
    EXPECT_LT(started, files) << "no file was started after the close";
    // A converter cut off by the close would leave a start without its end.
    EXPECT_EQ(ended, started) << "every running file was finished: " << notes;
    EXPECT_TRUE(FileExists(installation_.PathOf(L"1.mp3")));
}

TEST_F(Batch, ClosingDuringABatchStillReportsTheFilesThatFailedMeanwhile) {
    Song(Folder(), L"1.wma", "sleep 1500\n");
    installation_.Script(L"2.wma",
                         "note start 2\nsleep 1500\nerr Invalid data found when "
                         "processing input\\r\\n\nexit 1\n");
    VelmoraUnderTest velmora(installation_.Program());
    velmora.OpenMany(Folder(), {L"1.wma", L"2.wma"});
    // The second file must be running when the close comes. If it were still waiting, it would not
    // start any more and there would be no failure to report.
    ASSERT_TRUE(
        WaitUntil([&] { return Notes(Folder()).find("start 2") != std::string::npos; }, 10000));
    velmora.RequestClose();
    const HWND box = velmora.FindMessageBox(20000);
    ASSERT_NE(box, nullptr) << "the failure is told before the program ends";
    const MessageBoxSeen seen = VelmoraUnderTest::Read(box);
    EXPECT_EQ(seen.icon, BoxIcon::Error);
    // The line break before the name shows that the file has a line of its own below the summary.
    EXPECT_NE(seen.text.find(L"\n2.wma: "), std::wstring::npos) << Utf8(seen.text);
    VelmoraUnderTest::Dismiss(box);
    // The program ends after the box is dismissed, without another close being asked for.
    EXPECT_TRUE(velmora.HasEnded(10000));
    EXPECT_TRUE(FileExists(installation_.PathOf(L"1.mp3")));
}

TEST(BatchWithoutConverter, StopsAtOnceWithOneMessage) {
    Installation installation(Installation::Converter::None);
    // Two files, so that a program that reported the missing converter for each of them would show
    // a second box.
    for (const wchar_t* name : {L"1.wma", L"2.wma"}) installation.Script(name, "note started\n");
    VelmoraUnderTest velmora(installation.Program());
    velmora.OpenMany(installation.PathOf(L""), {L"1.wma", L"2.wma"});
    const HWND box = velmora.FindMessageBox(10000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(
        VelmoraUnderTest::Read(box).text,
        L"ffmpeg.exe를 찾을 수 없습니다. Velmora.exe와 같은 폴더나 PATH에 있는 폴더에 두십시오.");
    VelmoraUnderTest::Dismiss(box);
    EXPECT_FALSE(velmora.FindMessageBox(1000)) << "one message only";
    EXPECT_TRUE(WaitUntil([&] { return velmora.ButtonEnabled(); }));
}

// Names that no ANSI code page holds, and Korean ones on a Western system.
TEST(Unicode, FileInAKoreanNamedFolderConverts) {
    // Both the folder and the file have Korean names here, while the program lies under its usual
    // name in a folder of its own.
    ScratchFolder folder(L"한국 음악");
    const std::wstring input = CopyOfWma(L"VELMORA_E2E_WMA", folder, L"노래 하나.wma");
    Installation installation(Installation::Converter::Real);
    VelmoraUnderTest velmora(installation.Program());
    ASSERT_NO_FATAL_FAILURE(ConvertWithoutAMessage(velmora, input));
}

TEST(Unicode, NamesOutsideTheSystemsCodePageConvert) {
    ScratchFolder folder(L"Mötley Crüe");
    Installation installation(Installation::Converter::Real);
    // A window of its own for each: Wine's open dialog garbles a name with a
    // character beyond U+FFFF when it was offered an earlier path.
    for (const wchar_t* name : {L"Beyoncé - Halo.wma", L"🎵 intro.wma"}) {
        VelmoraUnderTest velmora(installation.Program());
        ASSERT_NO_FATAL_FAILURE(
            ConvertWithoutAMessage(velmora, CopyOfWma(L"VELMORA_E2E_WMA", folder, name)));
    }
}

TEST(Unicode, ProgramInAKoreanNamedFolderFindsItsConverter) {
    ScratchFolder folder;
    const std::wstring input = CopyOfWma(L"VELMORA_E2E_WMA", folder, L"song.wma");
    // Now it is the program's own folder that has Korean and a character beyond U+FFFF in its
    // name. The song keeps a plain name, so a failure points to how the converter beside the
    // program is found and started.
    Installation installation(Installation::Converter::Real, L"Velmora.exe", L"벨모라 🎵");
    VelmoraUnderTest velmora(installation.Program());
    ASSERT_NO_FATAL_FAILURE(ConvertWithoutAMessage(velmora, input));
}

}  // namespace
