// Running a converter: finding it, and starting it, against the scripted
// fake converter placed as ffmpeg.exe beside this program.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "conversion_request.h"
#include "converter_contract.h"
#include "converter_lookup.h"
#include "converter_process.h"
#include "converter_run.h"
#include "file_system_names.h"
#include "scoped_handle.h"
#include "win32/fake_converter_test.h"
#include "win32_error.h"
#include "win32/test_folders.h"

namespace {

// Checks each stage of a run by itself: looking the converter up, creating its process, resuming
// it and collecting its end. FailureOf chains these stages and returns the text of the error that
// one of them raises, while the lookup tests call FindConverter directly and the resume test
// builds a suspended process by hand. The tests share the converter beside the program, the PATH
// and the current folder, so each sets these up before it looks anything up.
class Running : public FakeConverterTest {
protected:
    // The converter started on a script, as a run starts it, and waited for;
    // what its end says, or why it could not start.
    std::string FailureOf(const std::string& script) {
        try {
            ConverterRun run(FindConverter(), MakeConverterCommand(Input(script), Output()));
            // The wait is bounded, so a converter that hangs cannot block the tests for ever.
            // Finish comes before Result, which needs the end of the run.
            WaitForSingleObject(run.Process(), 20000);
            run.Finish();
            run.Result();
        } catch (const ConverterRunError& e) {
            return e.what();
        }
        ADD_FAILURE() << "the run raised nothing";
        return {};
    }
};

// Starting the converter.
TEST_F(Running, ConverterThatIsNotAProgramCannotBeStarted) {
    RemoveConverter();
    WriteTextFile(Converter(), "@echo off\r\necho not a program\r\n");
    EXPECT_EQ(FailureOf("touch\n"), ConverterNotStartedMessage(ERROR_BAD_EXE_FORMAT));
}

TEST_F(Running, ConverterMissingALibraryIsReported) {
    ASSERT_TRUE(InstallConverter(ProgramFolder() + L"\\needs_absent_library.exe"));
    EXPECT_EQ(FailureOf("touch\n"), "변환하지 못했습니다 (종료 코드 0xC0000135).");
}

TEST_F(Running, ConverterThatCannotBeResumedIsEndedAndReported) {
    const std::wstring pidFile = scratch_ / L"pid";
    // Writing the pid file is the script's first step, so the file's absence later shows that not
    // even one step ran.
    const std::wstring input = Input("pidfile " + Utf8(pidFile) + "\ntouch\n");
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    // Kept in a variable because CreateProcessW may write into the command line and needs a buffer
    // it can change.
    std::wstring command = MakeConverterCommand(input, Output());
    PROCESS_INFORMATION info = {};
    ASSERT_TRUE(CreateProcessW(Converter().c_str(), command.data(), nullptr, nullptr, FALSE,
                               CREATE_SUSPENDED, nullptr, nullptr, &startup, &info));
    // A thread handle without the right to resume makes ResumeThread fail.
    HANDLE weakThread = nullptr;
    // The options are 0, so the new handle gets only the access named here. DUPLICATE_SAME_ACCESS
    // would copy the full rights and the resume would succeed.
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), info.hThread, GetCurrentProcess(), &weakThread,
                                SYNCHRONIZE, FALSE, 0));
    try {
        ResumeOrEnd(info.hProcess, weakThread);
        ADD_FAILURE() << "a converter that cannot run was taken as started";
    } catch (const ConverterRunError& e) {
        EXPECT_EQ(e.what(), ConverterNotStartedMessage(ERROR_ACCESS_DENIED));
    }
    // A wait of 0 only polls, so the process must already be gone when ResumeOrEnd returns. The
    // handle must also still be open, since the test closes it itself.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_OBJECT_0) << "the converter was ended";
    EXPECT_FALSE(FileExists(pidFile)) << "the converter never ran";
    CloseHandle(weakThread);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

// A run whose end the system will not tell is no success: a handle to the
// ended converter without the right to query it makes GetExitCodeProcess
// fail, as it fails for the run's own handle when the system refuses.
TEST_F(Running, ExitCodeTheSystemWillNotGiveFailsTheRun) {
    ConverterRun run(FindConverter(), MakeConverterCommand(Input("touch\n"), Output()));
    ASSERT_EQ(WaitForSingleObject(run.Process(), 20000), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCodeOf(run.Process()), 0u) << "the run's own handle tells it";
    HANDLE weak = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), run.Process(), GetCurrentProcess(), &weak,
                                SYNCHRONIZE, FALSE, 0));
    const ScopedHandle weakProcess(weak);
    try {
        ExitCodeOf(weakProcess.Get());
        ADD_FAILURE() << "an exit code the system refused was taken for one";
    } catch (const ConverterRunError& e) {
        EXPECT_EQ(e.what(), ExitCodeUnreadableMessage(SystemErrorText(ERROR_ACCESS_DENIED),
                                                      ERROR_ACCESS_DENIED));
        EXPECT_NE(SystemErrorText(ERROR_ACCESS_DENIED), "") << "the system's own words";
    }
}

// Finding the converter.
TEST_F(Running, MissingConverterIsReported) {
    RemoveConverter();
    EXPECT_THROW(FindConverter(), ConverterNotFoundError);
    // EXPECT_THROW checks only the type, so a second lookup is made to read the message.
    try {
        FindConverter();
    } catch (const ConverterNotFoundError& e) {
        EXPECT_EQ(e.what(), ConverterNotFoundMessage());
    }
}

TEST_F(Running, NeverFindsAConverterInTheCurrentFolderOrARelativePathEntry) {
    RemoveConverter();
    ScratchFolder decoys;
    ASSERT_TRUE(CreateDirectoryW((decoys / L"bin").c_str(), nullptr));
    for (const std::wstring& decoy : {decoys / L"ffmpeg.exe", decoys / L"bin\\ffmpeg.exe"}) {
        ASSERT_TRUE(
            CopyFileW((ProgramFolder() + L"\\fake_converter.exe").c_str(), decoy.c_str(), FALSE));
    }
    SetCurrentDirectoryW(decoys.Path().c_str());
    // The dot and the empty entry both mean the current folder, and bin is relative to it, so each
    // of them leads to a decoy.
    SetEnvironmentVariableW(L"PATH", L".;bin;;C:\\windows\\system32");
    EXPECT_THROW(FindConverter(), ConverterNotFoundError);
}

TEST_F(Running, SkipsAFolderNamedLikeTheConverterAndFindsOneOnThePath) {
    RemoveConverter();
    ASSERT_TRUE(CreateDirectoryW(Converter().c_str(), nullptr));
    EXPECT_THROW(FindConverter(), ConverterNotFoundError);

    // A folder of the search path with characters outside every ANSI code page.
    ScratchFolder tools(L"도구 Café 🎵");
    ASSERT_TRUE(CopyFileW((ProgramFolder() + L"\\fake_converter.exe").c_str(),
                          (tools / L"ffmpeg.exe").c_str(), FALSE));
    SetEnvironmentVariableW(L"PATH", (L"C:\\windows\\system32;" + tools.Path()).c_str());
    // The whole path is compared, so a character lost on the way through an ANSI conversion would
    // show.
    EXPECT_EQ(FindConverter(), tools / L"ffmpeg.exe");
}

}  // namespace

namespace {

// The same-file refusal compares names as the file system does.
TEST(FileSystemNames, AreTheSameIgnoringTheCaseOfEveryLetterOnly) {
    // Case is folded letter by letter and the length never changes: Σ matches σ, but ß does not
    // match SS. A trailing space counts as a difference.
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
