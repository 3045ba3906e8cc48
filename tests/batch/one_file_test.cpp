// One file alone, as the window converts the one file it is given
// (RunWithProgress), against the scripted fake converter placed as
// ffmpeg.exe beside this program: the bar following the converter, its text
// read to the end, the window answering, a stop, the reasons of failures,
// and no handle left behind.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "batch/recording_batch_display.h"
#include "converter_contract.h"
#include "converter_lookup.h"
#include "win32/fake_converter_test.h"
#include "win32/handle_count.h"
#include "win32/test_folders.h"

namespace {

class OneFile : public FakeConverterTest {
protected:
    // Converts a new input holding the script, as the Open command converts
    // the one file chosen.
    FileOutcome Run(const std::string& script) { return Convert(Input(script)); }
    FileOutcome Convert(const std::wstring& input) { return ConvertOne(input, display_); }
    // The same, for a run that must fail: why.
    std::string RunFailing(const std::string& script) {
        const FileOutcome outcome = Run(script);
        EXPECT_EQ(outcome.kind, FileOutcome::Kind::Failed) << script;
        return outcome.message;
    }

    RecordingBatchDisplay display_;
};

TEST_F(OneFile, BarFollowsTheConverterAcrossPiecesAndPauses) {
    const FileOutcome outcome =
        Run("out ffmpeg version 4.1\\r\\n  Duration: 00:03:00.00, start: 0.000000, bitrate: 137 "
            "kb/s\\r\\n\n"
            "sleep 600\n"
            "out size=     512kB time=00:00:30.00 bitrate= 131.1kbits/s speed=30x    \\r\n"
            "sleep 600\n"
            "out size=    1024kB time=00:01:0\n"
            "sleep 600\n"
            "out 5.20 bitrate= 131.1kbits/s speed=30x    \\r\n"
            "sleep 600\n"
            "out size=    2813kB time=00:03:00.05 bitrate= 128.0kbits/s speed=31.3x    \\r\\n\n"
            "touch\nmp3 180\n");
    // A whole run ends with its bar full, where it already is.
    EXPECT_EQ(display_.events, (Events{"busy", "max 180", "position 30", "position 65",
                                       "position 180", "position 180", "normal"}));
    // The taskbar button follows the bar.
    EXPECT_EQ(display_.taskbar, (Events{"0/180", "30/180", "65/180", "180/180", "180/180"}));
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Whole) << outcome.message;
    EXPECT_TRUE(FileExists(Output()));
}

TEST_F(OneFile, ReadsTextThatComesAfterTheLastPollAndAnUnfinishedLastLine) {
    Run("touch\nmp3 7\nout   Duration: 00:00:07.00, start: 0.0\\r\\nsize= 9kB time=00:00:07.00 "
        "bitrate\n");
    EXPECT_EQ(display_.events, (Events{"busy", "max 7", "position 7", "position 7", "normal"}));
}

// The pipe is read in chunks of 4,095 bytes: a poll that finds more keeps
// what every chunk told, the length in the first among them.
TEST_F(OneFile, APollOfSeveralChunksKeepsTheLengthOfTheFirst) {
    std::string banner;
    for (int i = 0; banner.size() < 6000; ++i)
        banner += "  lib" + std::to_string(i) + "   56. 24.101 / 56. 24.101\\r\\n";
    // One write: the whole text is in the pipe at the first poll.
    const FileOutcome outcome =
        Run("out   Duration: 00:03:00.00, start: 0.000000, bitrate: 137 kb/s\\r\\n" + banner +
            "\nsleep 700\nout size=  1024kB time=00:01:05.20 bitrate= 128.0kbits/s\\r\n"
            "sleep 600\ntouch\nmp3 180\n"
            "out size=  2813kB time=00:03:00.00 bitrate= 128.0kbits/s\\r\\n\n");
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Whole) << outcome.message;
    EXPECT_EQ(display_.Only("max"), Events{"max 180"});
    EXPECT_EQ(display_.taskbar.front(), "0/180") << "the length known before any time";
}

TEST_F(OneFile, ReadsAllOfALongOutputAndCompletes) {
    // A damaged file: a warning per packet, 80 KB in all, then the last lines.
    const std::string message = RunFailing(
        "repeat 1000 [wmav2 @ 02d4e1c0] overread, skip -5 enddists: -4 -4 from packet 77 \\r\\n\n"
        "out size=  2813kB time=00:00:42.00 bitrate= 128.0kbits/s speed=31.3x    \\r\\n\n"
        "out done reading\\r\\n\n"
        "exit 3\n");
    // The message ends with the very last line, so nothing was dropped on the way.
    EXPECT_EQ(message,
              "변환하지 못했습니다 (종료 코드 3).\n"
              "[wmav2 @ 02d4e1c0] overread, skip -5 enddists: -4 -4 from packet 77\ndone reading");
    EXPECT_EQ(display_.events, (Events{"busy", "position 42", "normal"}));
}

TEST_F(OneFile, ProcessesWindowMessagesWhileTheConverterIsSilent) {
    ScratchFolder folder;
    const std::wstring pidFile = folder / L"pid";
    MSG queue;
    PeekMessageW(&queue, nullptr, 0, 0, PM_NOREMOVE);  // gives this thread its message queue
    ProcessState converterWhenPosted = ProcessState::Unknown;
    std::thread poster([&] {
        Sleep(300);
        converterWhenPosted = StateOf(pidFile);
        // A thread message stands in for window input.
        PostThreadMessageW(mainThread_, WM_APP, 0, 0);
    });
    int roundsWhenPosted = -1;
    struct Watcher : RecordingBatchDisplay {
        int* rounds;
        void ProcessMessages() override {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_APP) *rounds = messageRounds;
            }
            ++messageRounds;
        }
    } watcher;
    watcher.rounds = &roundsWhenPosted;
    ConvertOne(Input("pidfile " + Utf8(pidFile) + "\nsleep 2000\n"), watcher);
    poster.join();
    EXPECT_EQ(converterWhenPosted, ProcessState::Running);
    // The message was handled while the converter was still silent, not only at its end.
    EXPECT_GE(roundsWhenPosted, 0);
    EXPECT_GT(watcher.messageRounds, roundsWhenPosted + 1);
}

TEST_F(OneFile, StopsTheConverterWhenAskedWhileMessagesAreHandled) {
    const std::wstring pidFile = scratch_ / L"pid";
    // The stop is asked once the converter runs (it has written its id).
    struct Stopping : RecordingBatchDisplay {
        std::wstring pidFile;
        bool StopRequested() const override { return StateOf(pidFile) == ProcessState::Running; }
    } stopping;
    stopping.pidFile = pidFile;
    const std::wstring input = Input("pidfile " + Utf8(pidFile) +
                                     "\nout   Duration: 00:00:30.00, start: 0\\r\\n\ntouch\n"
                                     "sleep 60000\n");
    const ULONGLONG start = GetTickCount64();
    EXPECT_TRUE(RunWithProgress(input, stopping).stoppedByUser);
    EXPECT_LT(GetTickCount64() - start, 20000u);
    EXPECT_EQ(StateOf(pidFile), ProcessState::Ended) << "the converter was ended";
    EXPECT_EQ(stopping.events.back(), "normal");
}

TEST_F(OneFile, FailuresOfTheConverterAreReportedWithItsLastReasons) {
    struct Case {
        const char* script;
        std::string message;
    };
    const Case cases[] = {
        {"out ffmpeg version 4.1 Copyright (c) 2000-2018 the FFmpeg developers\\r\\n\n"
         // The fake drops a step's leading blanks unless they are escaped.
         "out \\x20 libavutil      56. 24.101 / 56. 24.101\\r\\n\n"
         "err C:\\\\Music\\\\x.wma: No such file or directory\\r\\n\nexit 1\n",
         "파일이나 폴더를 찾을 수 없습니다\n(ffmpeg.exe: C:\\Music\\x.wma: No such file or "
         "directory)."},
        // The converter prints paths in UTF-8.
        {"err C:\\\\\\xEC\\x9D\\x8C\\xEC\\x95\\x85.wma: Invalid data found\\r\\n\nexit "
         "0xBEBBB1B7\n",
         "변환하지 못했습니다 (종료 코드 3199971767).\nC:\\음악.wma: Invalid data found"},
        // A full disk: the reason stands above the progress, the statistics
        // and the final verdict.
        {"err av_interleaved_write_frame(): No space left on device\\r\\n\n"
         "err Error writing trailer of C:\\\\x.mp3: No space left on device\\r\\n\n"
         "err size=    1024kB time=00:01:05.25 bitrate= 128.5kbits/s speed=48.1x    \\r\\n\n"
         "err video:0kB audio:1022kB subtitle:0kB other streams:0kB global headers:0kB muxing "
         "overhead: unknown\\r\\n\n"
         "err Conversion failed!\\r\\n\nexit 1\n",
         "디스크 공간이 부족합니다. 공간을 비운 뒤 다시 변환하십시오\n"
         "(ffmpeg.exe: av_interleaved_write_frame(): No space left on device)."},
        {"out Stream mapping:\\r\\n\ncrash\n", "변환하지 못했습니다 (종료 코드 0xC0000005)."},
        // A converter built for a newer processor than this one.
        {"out Stream mapping:\\r\\n\nexit 0xC000001D\n", UnsupportedProcessorMessage()},
        // Ended from outside before it said anything.
        {"exit 1\n",
         "ffmpeg.exe가 MP3를 다 만들기 전에 종료되었습니다. 다른 프로그램이 ffmpeg.exe를 "
         "종료했을 수 있습니다. 다시 변환하십시오 (종료 코드 1)."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunFailing(c.script), c.message) << c.script;
    }
}

TEST_F(OneFile, UnreadableFieldStopsTheConverter) {
    const std::wstring pidFile = scratch_ / L"pid";
    const std::string message =
        RunFailing("pidfile " + Utf8(pidFile) +
                   "\nout   Duration: 00:00:20.00, start\\r\\n\n"
                   "sleep 700\nout size= 1kB time=1x2.50 bitrate\\r\nsleep 30000\ntouch\n");
    EXPECT_EQ(message, "'1x2' is not a valid integer value");
    EXPECT_EQ(StateOf(pidFile, 2000), ProcessState::Ended);
    EXPECT_EQ(display_.events, (Events{"busy", "max 20", "normal"}));
    EXPECT_FALSE(FileExists(Output()));
}

TEST_F(OneFile, ProcessLeftHoldingThePipeNeitherHangsTheRunNorOutlivesIt) {
    const std::wstring pidFile = scratch_ / L"grandchild-pid";
    const std::wstring grandchild = scratch_ / L"grandchild.txt";
    WriteTextFile(grandchild, "pidfile " + Utf8(pidFile) + "\nsleep 60000\n");
    const FileOutcome outcome =
        Run("spawn " + Utf8(grandchild) + "\nwaitfile " + Utf8(pidFile) +
            "\ntouch\nmp3 2\nout size= 1kB time=00:00:02.00 bitrate\\r\\n\n");
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Whole) << outcome.message;
    // No duration was told: a whole run fills the bar all the same.
    EXPECT_EQ(display_.events, (Events{"busy", "position 2", "max 1", "position 1", "normal"}));
    EXPECT_EQ(StateOf(pidFile, 2000), ProcessState::Ended);
}

TEST_F(OneFile, LeavesNoHandleOpen) {
    const auto runOfEachKind = [&] {
        EXPECT_EQ(Run("touch\nmp3 1\nout size= 1kB time=1.00 bitrate\\r\\n\n").kind,
                  FileOutcome::Kind::Whole);
        RunFailing("exit 1\n");
        RunFailing("out size= 1kB time=x.0 bitrate\\r\\n\nsleep 5000\n");
    };
    // Counted once the file steps' thread of the last run has wholly ended,
    // which on a busy machine may take a while. A handle left open by a run
    // of any kind would be there once for each round. One handle more, once,
    // whichever round, is the system's own (seen under Wine on a loaded
    // machine, never more than one, while a thousand files in a row keep
    // their count), and no leak.
    constexpr int kRounds = 5;
    const auto settledCount = [](DWORD target) {
        DWORD count = CountOpenHandles();
        for (int wait = 0; wait < 50 && count > target; ++wait) {
            Sleep(100);
            count = CountOpenHandles();
        }
        return count;
    };
    runOfEachKind();  // the first runs load what runs need
    Sleep(300);
    const DWORD before = CountOpenHandles();
    for (int i = 0; i < kRounds; ++i) runOfEachKind();
    EXPECT_GT(before, 0u);
    EXPECT_LT(settledCount(before), before + kRounds);
}

TEST_F(OneFile, ConvertsFilesWhoseNamesNoAnsiCodePageHolds) {
    for (const wchar_t* name : {L"Beyoncé - Halo", L"🎵 intro", L"Sigur Rós — Hoppípolla"}) {
        const std::wstring input = scratch_ / (std::wstring(name) + L".wma");
        const std::wstring output = scratch_ / (std::wstring(name) + L".mp3");
        WriteTextFile(input, FakeWma("touch\nmp3 1\n"));
        EXPECT_EQ(Convert(input).kind, FileOutcome::Kind::Whole) << Utf8(name);
        EXPECT_TRUE(FileExists(output)) << Utf8(name);
    }
}

}  // namespace
