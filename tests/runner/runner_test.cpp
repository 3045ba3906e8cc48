// The converter runner against the scripted fake converter, placed as
// ffmpeg.exe beside this program.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "conversion_request.h"
#include "converter_contract.h"
#include "converter_runner.h"
#include "integer_field.h"
#include "../win32/handle_count.h"
#include "../win32/test_folders.h"

namespace {

// Records what a run shows, in order.
class RecordingDisplay : public ProgressDisplay {
public:
    // One flat list for cursor, maximum and position calls, so a single comparison checks their
    // values, their order and that nothing else was shown.
    std::vector<std::string> events;
    // Counted apart from events, because the number of rounds depends on timing and would make the
    // list differ from run to run.
    int messageRounds = 0;

    void SetProgressMax(int maximum) override {
        events.push_back("max " + std::to_string(maximum));
    }
    void SetProgressPosition(int position) override {
        events.push_back("position " + std::to_string(position));
    }
    void ProcessMessages() override {
        ++messageRounds;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
    void SetBusyCursor(bool busy) override { events.push_back(busy ? "busy" : "normal"); }
};

using Events = std::vector<std::string>;

// Unknown is kept apart from Ended so that a pid file that is missing or unreadable cannot satisfy
// a test that expects the process to have ended.
enum class ProcessState { Unknown, Running, Ended };

// The state of the process whose id the fake converter wrote to pidFile;
// Ended if it ends within waitMs.
ProcessState StateOf(const std::string& pidFile, DWORD waitMs = 0) {
    std::ifstream file(pidFile);
    DWORD pid = 0;
    if (!(file >> pid)) return ProcessState::Unknown;
    // SYNCHRONIZE is the one right the wait below needs. An id that can no longer be opened counts
    // as an ended process.
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (process == nullptr) return ProcessState::Ended;
    // With waitMs 0 this only polls. A longer wait gives a process that is just being ended time
    // to go.
    const bool ended = WaitForSingleObject(process, waitMs) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended ? ProcessState::Ended : ProcessState::Running;
}

class Runner : public testing::Test {
protected:
    void SetUp() override {
        // An environment variable holds at most 32767 characters, so with the terminating null
        // this buffer fits any PATH. The returned length leaves the null out.
        char path[32768];
        const DWORD length = GetEnvironmentVariableA("PATH", path, sizeof path);
        savedPath_ = std::string(path, length);
        // Only system folders stay on the path, so an ffmpeg.exe installed elsewhere on the
        // machine cannot stand in for the one a test has removed.
        SetEnvironmentVariableA("PATH", R"(C:\windows\system32;C:\windows)");
        // A failed copy is a fatal failure, and googletest then skips the test body.
        InstallConverter(ProgramFolder() + R"(\fake_converter.exe)");
    }

    // PATH and the current folder belong to the whole process, so a change left here would reach
    // the next test. The installed ffmpeg.exe may stay, since SetUp replaces it.
    void TearDown() override {
        SetEnvironmentVariableA("PATH", savedPath_.c_str());
        SetCurrentDirectoryA(ProgramFolder().c_str());
    }

    static std::string Converter() { return ProgramFolder() + R"(\ffmpeg.exe)"; }

    // Uses remove_all because one test puts a folder under the converter's name. An absent
    // converter is no error.
    static void RemoveConverter() {
        std::error_code ignored;
        std::filesystem::remove_all(Converter(), ignored);
    }

    // The old entry goes first: CopyFileA can overwrite a file, but not a folder of that name. The
    // assertion leaves only this function, not the calling test.
    static void InstallConverter(const std::string& program) {
        RemoveConverter();
        ASSERT_TRUE(CopyFileA(program.c_str(), Converter().c_str(), FALSE)) << program;
    }

    // Runs the converter on a script, as the Open command would on a chosen file.
    void Run(const std::string& script) {
        // The counter goes up before the name is built, and Output() reads the same counter. The
        // first run therefore pairs input1.wma with input1.mp3, and Output() still names that
        // run's file after the run has thrown.
        const std::string input = scratch_ / ("input" + std::to_string(++runs_) + ".wma");
        WriteTextFile(input, script);
        RunWithProgress(MakeConverterCommand(input, Output()), display_);
    }

    std::string Output() const { return scratch_ / ("input" + std::to_string(runs_) + ".mp3"); }

    // Runs and returns the message of the error the run must raise.
    template <typename Error>
    std::string RunFailing(const std::string& script) {
        // Only Error is caught. An exception of another type leaves the test and is reported by
        // googletest as a failure, so the type is checked as well as the text.
        try {
            Run(script);
        } catch (const Error& e) {
            return e.what();
        }
        // ADD_FAILURE rather than FAIL, because a fatal assertion cannot be used in a function
        // that returns a value.
        ADD_FAILURE() << "the run raised nothing";
        return {};
    }

    ScratchFolder scratch_;
    RecordingDisplay display_;
    // Taken while the fixture is built, on the thread that runs the test. Asking from inside the
    // poster thread would give the poster's own id.
    DWORD mainThread_ = GetCurrentThreadId();
    std::string savedPath_;
    int runs_ = 0;
};

TEST_F(Runner, BarFollowsTheConverterAcrossPiecesAndPauses) {
    // The third progress line is cut in the middle of its time: "00:01:0" and, 600 ms later,
    // "5.20" must be joined to 00:01:05.20, which is position 65. The duration 00:03:00.00 gives
    // the maximum 180, and the final 00:03:00.05 loses its fraction and gives 180 too.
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
}

TEST_F(Runner, ReadsTextThatComesAfterTheLastPollAndAnUnfinishedLastLine) {
    // The text has no closing line end and the script stops right after it, so position 7 appears
    // only if the run reads what is left and takes the unfinished line as a line.
    Run("out   Duration: 00:00:07.00, start: 0.0\\r\\nsize= 9kB time=00:00:07.00 bitrate\n");
    EXPECT_EQ(display_.events, (Events{"busy", "max 7", "position 7", "normal"}));
}

TEST_F(Runner, ReadsAllOfALongOutputAndCompletes) {
    // A damaged file: a warning per packet, 80 KB in all, then the last lines.
    const std::string message = RunFailing<ConverterRunError>(
        "repeat 1000 [wmav2 @ 02d4e1c0] overread, skip -5 enddists: -4 -4 from packet 77 \\r\\n\n"
        "out size=  2813kB time=00:00:42.00 bitrate= 128.0kbits/s speed=31.3x    \\r\\n\n"
        "out done reading\\r\\n\n"
        "exit 3\n");
    // The message holds the very last line, so nothing was dropped on the way.
    EXPECT_EQ(message, "변환하지 못했습니다 (종료 코드 3)\ndone reading");
    // There is no Duration line, so no maximum is set, yet the position is still shown.
    EXPECT_EQ(display_.events, (Events{"busy", "position 42", "normal"}));
}

TEST_F(Runner, ProcessesWindowMessagesWhileTheConverterIsSilent) {
    // The converter sleeps for 2000 ms while the poster waits only 300 ms, so the message arrives
    // in the middle of the silence.
    ScratchFolder folder;
    const std::string pidFile = folder / "pid";
    MSG queue;
    // PostThreadMessageA fails for a thread that has no queue yet, so this must come before the
    // poster starts.
    PeekMessageA(&queue, nullptr, 0, 0, PM_NOREMOVE);  // gives this thread its message queue
    ProcessState converterWhenPosted = ProcessState::Unknown;
    std::thread poster([&] {
        Sleep(300);
        converterWhenPosted = StateOf(pidFile);
        // A thread message stands in for window input.
        PostThreadMessageA(mainThread_, WM_APP, 0, 0);
    });
    // Stays -1 if the message is never seen, which the check for at least 0 then catches.
    int roundsWhenPosted = -1;
    // Replaces the message loop to note in which round WM_APP came out of the queue.
    struct Watcher : RecordingDisplay {
        int* rounds;
        void ProcessMessages() override {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_APP) *rounds = messageRounds;
            }
            // Counted after the loop, so the noted value is the number of earlier rounds. A
            // message found in the third call is noted as 2.
            ++messageRounds;
        }
    } watcher;
    watcher.rounds = &roundsWhenPosted;
    const std::string input = scratch_ / "silent.wma";
    WriteTextFile(input, "pidfile " + pidFile + "\nsleep 2000\n");
    RunWithProgress(MakeConverterCommand(input, scratch_ / "silent.mp3"), watcher);
    // The join must come before converterWhenPosted is read, because the other thread writes it.
    poster.join();
    EXPECT_EQ(converterWhenPosted, ProcessState::Running);
    // The message was handled while the converter was still silent, not only at its end.
    EXPECT_GE(roundsWhenPosted, 0);
    // The round that saw the message raises the count to the noted value plus one, so a greater
    // count proves that at least one more round followed. Noted as 2, the final count must be 4 or
    // more.
    EXPECT_GT(watcher.messageRounds, roundsWhenPosted + 1);
}

TEST_F(Runner, MissingConverterIsReportedAndLeavesTheBarAlone) {
    RemoveConverter();
    EXPECT_EQ(RunFailing<ConverterRunError>("touch\n"), ConverterNotFoundMessage());
    // The busy cursor is taken back even though the run throws.
    EXPECT_EQ(display_.events, (Events{"busy", "normal"}));
}

TEST_F(Runner, NeverRunsAConverterFromTheCurrentFolderOrARelativePathEntry) {
    RemoveConverter();
    ScratchFolder decoys;
    ASSERT_TRUE(CreateDirectoryA((decoys / "bin").c_str(), nullptr));
    // Both decoys are working programs. If either were started, the touch script would leave an
    // output file, which the last check would find.
    for (const std::string& decoy : {decoys / "ffmpeg.exe", decoys / R"(bin\ffmpeg.exe)"}) {
        ASSERT_TRUE(
            CopyFileA((ProgramFolder() + R"(\fake_converter.exe)").c_str(), decoy.c_str(), FALSE));
    }
    SetCurrentDirectoryA(decoys.Path().c_str());
    // Three entries lead to a decoy from the current folder: the dot, bin, and the empty entry
    // between the two semicolons.
    SetEnvironmentVariableA("PATH", R"(.;bin;;C:\windows\system32)");
    EXPECT_EQ(RunFailing<ConverterRunError>("touch\n"), ConverterNotFoundMessage());
    EXPECT_FALSE(FileExists(Output()));
}

TEST_F(Runner, SkipsAFolderNamedLikeTheConverterAndFindsOneOnThePath) {
    RemoveConverter();
    // A lookup that asks only whether the name exists would stop at this folder and never reach
    // the path.
    ASSERT_TRUE(CreateDirectoryA(Converter().c_str(), nullptr));
    EXPECT_EQ(RunFailing<ConverterRunError>("touch\n"), ConverterNotFoundMessage());

    ScratchFolder tools;
    ASSERT_TRUE(CopyFileA((ProgramFolder() + R"(\fake_converter.exe)").c_str(),
                          (tools / "ffmpeg.exe").c_str(), FALSE));
    // The tools folder comes second, so the search has to go on past an entry without a converter.
    SetEnvironmentVariableA("PATH", (R"(C:\windows\system32;)" + tools.Path()).c_str());
    Run("touch\n");
    EXPECT_TRUE(FileExists(Output()));
    RemoveConverter();
}

TEST_F(Runner, ConverterThatIsNotAProgramCannotBeStarted) {
    RemoveConverter();
    // The lookup accepts this file by its name, and Windows refuses it only when it is to be
    // started. That is why the error carries a system code and is not the one for a missing
    // converter.
    WriteTextFile(Converter(), "@echo off\r\necho not a program\r\n");
    EXPECT_EQ(RunFailing<ConverterRunError>("touch\n"),
              ConverterNotStartedMessage(ERROR_BAD_EXE_FORMAT));
    EXPECT_EQ(display_.events, (Events{"busy", "normal"}));
}

TEST_F(Runner, FailuresOfTheConverterAreReportedWithItsLastLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    // The scripts are escaped twice. "\\r\\n" reaches the fake converter as escapes for it to
    // print, while a plain "\n" ends a script line. Exit code 0xBEBBB1B7 is shown as unsigned
    // decimal, 3199971767, but the crash code 0xC0000005 in hexadecimal. With no output at all,
    // the message has no second line.
    const Case cases[] = {
        {"err C:\\\\Music\\\\x.wma: No such file or directory\\r\\n\nexit 1\n",
         "변환하지 못했습니다 (종료 코드 1)\nC:\\Music\\x.wma: No such file or directory"},
        // The converter prints paths in UTF-8.
        {"err C:\\\\\\xEC\\x9D\\x8C\\xEC\\x95\\x85.wma: Invalid data found\\r\\n\nexit "
         "0xBEBBB1B7\n",
         "변환하지 못했습니다 (종료 코드 3199971767)\nC:\\음악.wma: Invalid data found"},
        {"out Stream mapping:\\r\\n\ncrash\n",
         "변환하지 못했습니다 (종료 코드 0xC0000005)\nStream mapping:"},
        {"exit 1\n", "변환하지 못했습니다 (종료 코드 1)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunFailing<ConverterRunError>(c.script), c.message) << c.script;
    }
}

TEST_F(Runner, ConverterMissingALibraryIsReported) {
    // Windows creates the process and its loader then ends it, so the failure shows up as an exit
    // code and not as a failed start.
    InstallConverter(ProgramFolder() + R"(\needs_absent_library.exe)");
    EXPECT_EQ(RunFailing<ConverterRunError>("touch\n"),
              "변환하지 못했습니다 (종료 코드 0xC0000135)");
}

TEST_F(Runner, UnreadableFieldStopsTheConverter) {
    // The script would sleep 30 seconds after the bad field, so a process that has ended within 2
    // seconds was stopped by the run. The field is read up to its point: "1x2.50" is reported as
    // '1x2'.
    const std::string pidFile = scratch_ / "pid";
    const std::string message = RunFailing<InvalidIntegerError>(
        "pidfile " + pidFile +
        "\nout   Duration: 00:00:20.00, start\\r\\n\n"
        "sleep 700\nout size= 1kB time=1x2.50 bitrate\\r\nsleep 30000\ntouch\n");
    EXPECT_EQ(message, "'1x2' is not a valid integer value");
    EXPECT_EQ(StateOf(pidFile, 2000), ProcessState::Ended);
    EXPECT_EQ(display_.events, (Events{"busy", "max 20", "normal"}));
    EXPECT_FALSE(FileExists(Output()));
}

TEST_F(Runner, ProcessLeftHoldingThePipeNeitherHangsTheRunNorOutlivesIt) {
    const std::string pidFile = scratch_ / "grandchild-pid";
    const std::string grandchild = scratch_ / "grandchild.txt";
    // The grandchild sleeps for 60 seconds, far longer than the converter lives, so finding it
    // ended within 2 seconds shows that the run took it down too.
    WriteTextFile(grandchild, "pidfile " + pidFile + "\nsleep 60000\n");
    // The waitfile step keeps the converter alive until the grandchild has written its id. Without
    // it the converter could end first and leave no pid to check.
    Run("spawn " + grandchild + "\nwaitfile " + pidFile +
        "\nout size= 1kB time=00:00:02.00 bitrate\\r\\n\n");
    EXPECT_EQ(display_.events, (Events{"busy", "position 2", "normal"}));
    EXPECT_EQ(StateOf(pidFile, 2000), ProcessState::Ended);
}

TEST_F(Runner, LeavesNoHandleOpen) {
    // Covers success, a failing exit code, a converter stopped in the middle of its sleep, and one
    // that is missing. The converter is put back at the end so that the next round starts alike.
    const auto runOfEachKind = [&] {
        Run("out size= 1kB time=1.00 bitrate\\r\\n\n");
        RunFailing<ConverterRunError>("exit 1\n");
        RunFailing<InvalidIntegerError>("out size= 1kB time=x.0 bitrate\\r\\n\nsleep 5000\n");
        RemoveConverter();
        RunFailing<ConverterRunError>("touch\n");
        InstallConverter(ProgramFolder() + R"(\fake_converter.exe)");
    };
    runOfEachKind();  // the first runs load what runs need
    const DWORD before = CountOpenHandles();
    // Five rounds, so that even one handle kept per round shows up as a difference of five.
    for (int i = 0; i < 5; ++i) runOfEachKind();
    // Two counts of zero would be equal and prove nothing.
    EXPECT_GT(before, 0u);
    EXPECT_EQ(CountOpenHandles(), before);
}

}  // namespace
