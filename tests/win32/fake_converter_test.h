#pragma once

// What the tests that run the fake converter share: the fake converter
// placed as ffmpeg.exe beside the test program, on a search path of the
// system's folders alone, a scratch folder for inputs and outputs, and a look
// at the processes the fake converter notes.

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "win32/expected_environment.h"
#include "win32/fake_wma.h"
#include "win32/test_folders.h"

using Events = std::vector<std::string>;

enum class ProcessState { Unknown, Running, Ended };

// The state of the process whose id the fake converter wrote to pidFile;
// Ended if it ends within waitMs.
inline ProcessState StateOf(const std::wstring& pidFile, DWORD waitMs = 0) {
    std::ifstream file(pidFile.c_str());
    DWORD pid = 0;
    if (!(file >> pid)) return ProcessState::Unknown;
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (process == nullptr) return ProcessState::Ended;
    const bool ended = WaitForSingleObject(process, waitMs) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended ? ProcessState::Ended : ProcessState::Running;
}

class FakeConverterTest : public testing::Test {
protected:
    void SetUp() override {
        savedPath_ = ExpectedEnvironment::Variable(L"PATH");
        SetEnvironmentVariableW(L"PATH", L"C:\\windows\\system32;C:\\windows");
        ASSERT_TRUE(InstallConverter(ProgramFolder() + L"\\fake_converter.exe"));
    }

    void TearDown() override {
        SetEnvironmentVariableW(L"PATH", savedPath_.c_str());
        SetCurrentDirectoryW(ProgramFolder().c_str());
    }

    static std::wstring Converter() { return ProgramFolder() + L"\\ffmpeg.exe"; }

    static void RemoveConverter() {
        std::error_code ignored;
        std::filesystem::remove_all(Converter(), ignored);
    }

    // The program placed as ffmpeg.exe; a missing one fails the test at the
    // caller's ASSERT_TRUE.
    [[nodiscard]] static testing::AssertionResult InstallConverter(const std::wstring& program) {
        RemoveConverter();
        if (!CopyFileW(program.c_str(), Converter().c_str(), FALSE))
            return testing::AssertionFailure()
                   << Utf8(program) << " cannot be placed as ffmpeg.exe (error " << GetLastError()
                   << ")";
        return testing::AssertionSuccess();
    }

    // A new input holding the script, named like a file a user would pick,
    // and beginning as a WMA does (fake_wma.h).
    std::wstring Input(const std::string& script) { return InputBytes(FakeWma(script)); }
    // The same holding exactly these bytes.
    std::wstring InputBytes(const std::string& bytes) {
        const std::wstring input = scratch_ / (L"input" + std::to_wstring(++runs_) + L".wma");
        WriteTextFile(input, bytes);
        return input;
    }
    std::wstring Output() const { return scratch_ / (L"input" + std::to_wstring(runs_) + L".mp3"); }

    ScratchFolder scratch_;
    DWORD mainThread_ = GetCurrentThreadId();
    std::wstring savedPath_;
    int runs_ = 0;
};
