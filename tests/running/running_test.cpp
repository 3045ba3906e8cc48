// The converter runner and its lookup against the scripted fake converter,
// placed as ffmpeg.exe beside this program.

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "conversion_request.h"
#include "converter_contract.h"
#include "converter_lookup.h"
#include "converter_process.h"
#include "converter_runner.h"
#include "file_system_names.h"
#include "integer_field.h"
#include "win32/expected_environment.h"
#include "win32/handle_count.h"
#include "win32/test_folders.h"
#include "runner_fixture.h"

namespace {

TEST_F(Runner, BarFollowsTheConverterAcrossPiecesAndPauses) {
    const RunText run =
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
            "touch\n");
    EXPECT_EQ(display_.events,
              (Events{"busy", "max 180", "position 30", "position 65", "position 180", "normal"}));
    EXPECT_TRUE(FileExists(Output()));
    EXPECT_EQ(run.durationSeconds, 180);
    EXPECT_EQ(run.lastTimeSeconds, 180);
    EXPECT_EQ(run.decodingErrors, 0);
}

TEST_F(Runner, ReadsTextThatComesAfterTheLastPollAndAnUnfinishedLastLine) {
    Run("out   Duration: 00:00:07.00, start: 0.0\\r\\nsize= 9kB time=00:00:07.00 bitrate\n");
    EXPECT_EQ(display_.events, (Events{"busy", "max 7", "position 7", "normal"}));
}

TEST_F(Runner, TellsWhatTheTextShowedOfAShortDamagedRun) {
    const RunText run =
        Run("out   Duration: 00:01:17.50, start: 0.000000, bitrate: 128 kb/s\\r\\n\n"
            "out size=     256kB time=00:00:25.18 bitrate=  83.3kbits/s speed=50.3x    \\r\n"
            "err Error while decoding stream #0:0: Invalid data found when processing input\\r\\n\n"
            "err     Last message repeated 2 times\\r\\n\n"
            "out size=    1126kB time=00:01:11.99 bitrate= 128.1kbits/s speed=52.1x    \\r\\n\n");
    EXPECT_EQ(run.durationSeconds, 77);
    EXPECT_EQ(run.lastTimeSeconds, 71);
    EXPECT_EQ(run.decodingErrors, 3);
}

TEST_F(Runner, ReadsAllOfALongOutputAndCompletes) {
    // A damaged file: a warning per packet, 80 KB in all, then the last lines.
    const std::string message = RunFailing<ConverterRunError>(
        "repeat 1000 [wmav2 @ 02d4e1c0] overread, skip -5 enddists: -4 -4 from packet 77 \\r\\n\n"
        "out size=  2813kB time=00:00:42.00 bitrate= 128.0kbits/s speed=31.3x    \\r\\n\n"
        "out done reading\\r\\n\n"
        "exit 3\n");
    // The message ends with the very last line, so nothing was dropped on the way.
    EXPECT_EQ(message,
              "변환하지 못했습니다 (종료 코드 3)\n"
              "[wmav2 @ 02d4e1c0] overread, skip -5 enddists: -4 -4 from packet 77\ndone reading");
    EXPECT_EQ(display_.events, (Events{"busy", "position 42", "normal"}));
}

TEST_F(Runner, ProcessesWindowMessagesWhileTheConverterIsSilent) {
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
    struct Watcher : RecordingDisplay {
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
    const std::wstring input = scratch_ / L"silent.wma";
    WriteTextFile(input, "pidfile " + Utf8(pidFile) + "\nsleep 2000\n");
    RunWithProgress(FindConverter(), MakeConverterCommand(input, scratch_ / L"silent.mp3"),
                    watcher);
    poster.join();
    EXPECT_EQ(converterWhenPosted, ProcessState::Running);
    // The message was handled while the converter was still silent, not only at its end.
    EXPECT_GE(roundsWhenPosted, 0);
    EXPECT_GT(watcher.messageRounds, roundsWhenPosted + 1);
}

TEST_F(Runner, StopsTheConverterWhenAskedWhileMessagesAreHandled) {
    const std::wstring pidFile = scratch_ / L"pid";
    struct Stopping : RecordingDisplay {
        int rounds = 0;
        void ProcessMessages() override { ++rounds; }
        bool StopRequested() const override { return rounds >= 2; }
    } stopping;
    const std::wstring input = scratch_ / L"endless.wma";
    WriteTextFile(input, "pidfile " + Utf8(pidFile) +
                             "\nout   Duration: 00:00:30.00, start: 0\\r\\n\ntouch\nsleep 60000\n");
    const ULONGLONG start = GetTickCount64();
    EXPECT_THROW(RunWithProgress(FindConverter(), MakeConverterCommand(input, Output()), stopping),
                 RunStoppedError);
    EXPECT_LT(GetTickCount64() - start, 20000u);
    EXPECT_EQ(StateOf(pidFile), ProcessState::Ended) << "the converter was ended";
    EXPECT_EQ(stopping.events.back(), "normal");
}

TEST_F(Runner, FailuresOfTheConverterAreReportedWithItsLastReasons) {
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
         "directory)"},
        // The converter prints paths in UTF-8.
        {"err C:\\\\\\xEC\\x9D\\x8C\\xEC\\x95\\x85.wma: Invalid data found\\r\\n\nexit "
         "0xBEBBB1B7\n",
         "변환하지 못했습니다 (종료 코드 3199971767)\nC:\\음악.wma: Invalid data found"},
        // A full disk: the reason stands above the progress, the statistics
        // and the final verdict.
        {"err av_interleaved_write_frame(): No space left on device\\r\\n\n"
         "err Error writing trailer of C:\\\\x.mp3: No space left on device\\r\\n\n"
         "err size=    1024kB time=00:01:05.25 bitrate= 128.5kbits/s speed=48.1x    \\r\\n\n"
         "err video:0kB audio:1022kB subtitle:0kB other streams:0kB global headers:0kB muxing "
         "overhead: unknown\\r\\n\n"
         "err Conversion failed!\\r\\n\nexit 1\n",
         "디스크 공간이 부족합니다. 공간을 비운 뒤 다시 변환하십시오\n"
         "(ffmpeg.exe: av_interleaved_write_frame(): No space left on device)"},
        {"out Stream mapping:\\r\\n\ncrash\n", "변환하지 못했습니다 (종료 코드 0xC0000005)"},
        // A converter built for a newer processor than this one.
        {"out Stream mapping:\\r\\n\nexit 0xC000001D\n", UnsupportedProcessorMessage()},
        // Ended from outside before it said anything.
        {"exit 1\n", UnfinishedRunMessage() + " (종료 코드 1)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunFailing<ConverterRunError>(c.script), c.message) << c.script;
    }
}

TEST_F(Runner, UnreadableFieldStopsTheConverter) {
    const std::wstring pidFile = scratch_ / L"pid";
    const std::string message = RunFailing<InvalidIntegerError>(
        "pidfile " + Utf8(pidFile) +
        "\nout   Duration: 00:00:20.00, start\\r\\n\n"
        "sleep 700\nout size= 1kB time=1x2.50 bitrate\\r\nsleep 30000\ntouch\n");
    EXPECT_EQ(message, "'1x2' is not a valid integer value");
    EXPECT_EQ(StateOf(pidFile, 2000), ProcessState::Ended);
    EXPECT_EQ(display_.events, (Events{"busy", "max 20", "normal"}));
    EXPECT_FALSE(FileExists(Output()));
}

TEST_F(Runner, ProcessLeftHoldingThePipeNeitherHangsTheRunNorOutlivesIt) {
    const std::wstring pidFile = scratch_ / L"grandchild-pid";
    const std::wstring grandchild = scratch_ / L"grandchild.txt";
    WriteTextFile(grandchild, "pidfile " + Utf8(pidFile) + "\nsleep 60000\n");
    Run("spawn " + Utf8(grandchild) + "\nwaitfile " + Utf8(pidFile) +
        "\nout size= 1kB time=00:00:02.00 bitrate\\r\\n\n");
    EXPECT_EQ(display_.events, (Events{"busy", "position 2", "normal"}));
    EXPECT_EQ(StateOf(pidFile, 2000), ProcessState::Ended);
}

TEST_F(Runner, LeavesNoHandleOpen) {
    const auto runOfEachKind = [&] {
        Run("out size= 1kB time=1.00 bitrate\\r\\n\n");
        RunFailing<ConverterRunError>("exit 1\n");
        RunFailing<InvalidIntegerError>("out size= 1kB time=x.0 bitrate\\r\\n\nsleep 5000\n");
    };
    runOfEachKind();  // the first runs load what runs need
    const DWORD before = CountOpenHandles();
    for (int i = 0; i < 5; ++i) runOfEachKind();
    EXPECT_GT(before, 0u);
    EXPECT_EQ(CountOpenHandles(), before);
}

// Starting the converter.
TEST_F(Runner, ConverterThatIsNotAProgramCannotBeStarted) {
    RemoveConverter();
    WriteTextFile(Converter(), "@echo off\r\necho not a program\r\n");
    EXPECT_EQ(RunFailing<ConverterRunError>("touch\n"),
              ConverterNotStartedMessage(ERROR_BAD_EXE_FORMAT));
    EXPECT_EQ(display_.events, (Events{"busy", "normal"}));
}

TEST_F(Runner, ConverterMissingALibraryIsReported) {
    InstallConverter(ProgramFolder() + L"\\needs_absent_library.exe");
    EXPECT_EQ(RunFailing<ConverterRunError>("touch\n"),
              "변환하지 못했습니다 (종료 코드 0xC0000135)");
}

TEST_F(Runner, ConverterThatCannotBeResumedIsEndedAndReported) {
    const std::wstring pidFile = scratch_ / L"pid";
    const std::wstring input = scratch_ / L"never.wma";
    WriteTextFile(input, "pidfile " + Utf8(pidFile) + "\ntouch\n");
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    std::wstring command = MakeConverterCommand(input, Output());
    PROCESS_INFORMATION info = {};
    ASSERT_TRUE(CreateProcessW(Converter().c_str(), command.data(), nullptr, nullptr, FALSE,
                               CREATE_SUSPENDED, nullptr, nullptr, &startup, &info));
    // A thread handle without the right to resume makes ResumeThread fail.
    HANDLE weakThread = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), info.hThread, GetCurrentProcess(), &weakThread,
                                SYNCHRONIZE, FALSE, 0));
    try {
        ResumeOrEnd(info.hProcess, weakThread);
        ADD_FAILURE() << "a converter that cannot run was taken as started";
    } catch (const ConverterRunError& e) {
        EXPECT_EQ(e.what(), ConverterNotStartedMessage(ERROR_ACCESS_DENIED));
    }
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_OBJECT_0) << "the converter was ended";
    EXPECT_FALSE(FileExists(pidFile)) << "the converter never ran";
    CloseHandle(weakThread);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

// Finding the converter.
TEST_F(Runner, MissingConverterIsReported) {
    RemoveConverter();
    EXPECT_THROW(FindConverter(), ConverterNotFoundError);
    try {
        FindConverter();
    } catch (const ConverterNotFoundError& e) {
        EXPECT_EQ(e.what(), ConverterNotFoundMessage());
    }
}

TEST_F(Runner, NeverFindsAConverterInTheCurrentFolderOrARelativePathEntry) {
    RemoveConverter();
    ScratchFolder decoys;
    ASSERT_TRUE(CreateDirectoryW((decoys / L"bin").c_str(), nullptr));
    for (const std::wstring& decoy : {decoys / L"ffmpeg.exe", decoys / L"bin\\ffmpeg.exe"}) {
        ASSERT_TRUE(
            CopyFileW((ProgramFolder() + L"\\fake_converter.exe").c_str(), decoy.c_str(), FALSE));
    }
    SetCurrentDirectoryW(decoys.Path().c_str());
    SetEnvironmentVariableW(L"PATH", L".;bin;;C:\\windows\\system32");
    EXPECT_THROW(FindConverter(), ConverterNotFoundError);
}

TEST_F(Runner, SkipsAFolderNamedLikeTheConverterAndFindsOneOnThePath) {
    RemoveConverter();
    ASSERT_TRUE(CreateDirectoryW(Converter().c_str(), nullptr));
    EXPECT_THROW(FindConverter(), ConverterNotFoundError);

    // A folder of the search path with characters outside every ANSI code page.
    ScratchFolder tools(L"도구 Café 🎵");
    ASSERT_TRUE(CopyFileW((ProgramFolder() + L"\\fake_converter.exe").c_str(),
                          (tools / L"ffmpeg.exe").c_str(), FALSE));
    SetEnvironmentVariableW(L"PATH", (L"C:\\windows\\system32;" + tools.Path()).c_str());
    EXPECT_EQ(FindConverter(), tools / L"ffmpeg.exe");
    Run("touch\n");
    EXPECT_TRUE(FileExists(Output()));
    RemoveConverter();
}

TEST_F(Runner, ConvertsFilesWhoseNamesNoAnsiCodePageHolds) {
    for (const wchar_t* name : {L"Beyoncé - Halo", L"🎵 intro", L"Sigur Rós — Hoppípolla"}) {
        const std::wstring input = scratch_ / (std::wstring(name) + L".wma");
        const std::wstring output = scratch_ / (std::wstring(name) + L".mp3");
        WriteTextFile(input, "touch\n");
        RunWithProgress(FindConverter(), MakeConverterCommand(input, output), display_);
        EXPECT_TRUE(FileExists(output)) << Utf8(name);
    }
}

}  // namespace

namespace {

// The same-file refusal compares names as the file system does.
TEST(FileSystemNames, AreTheSameIgnoringTheCaseOfEveryLetterOnly) {
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        bool same;
    } cases[] = {
        {L"C:\\Music\\x.mp3", L"c:\\MUSIC\\X.MP3", true},
        {L"C:\\Müsik\\Ärger.mp3", L"C:\\MÜSIK\\ärger.MP3", true},
        {L"C:\\음악\\노래.mp3", L"C:\\음악\\노래.MP3", true},
        {L"C:\\Σ\\x.mp3", L"C:\\σ\\x.mp3", true},
        {L"C:\\Straße.mp3", L"C:\\STRASSE.mp3", false},
        {L"C:\\x.mp3", L"C:\\x.mp3 ", false},
        {L"C:\\x.mp3", L"C:\\y.mp3", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameFileSystemName(c.a, c.b), c.same) << Utf8(c.a) << " / " << Utf8(c.b);
    }
}

}  // namespace
