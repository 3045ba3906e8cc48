#pragma once

// What the window tests share: a copy of Velmora.exe installed as a user
// installs it, with or without a converter beside it, the generated WMA
// files, and a conversion through the window that must show no message.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "win32/expected_environment.h"
#include "win32/test_folders.h"
#include "window/velmora_under_test.h"

inline std::wstring Environment(const wchar_t* name) { return ExpectedEnvironment::Variable(name); }

// Text for a fake converter's step, its backslashes escaped.
inline std::string EscapedForScript(const std::string& text) {
    std::string escaped;
    for (const char c : text) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return escaped;
}

inline std::wstring Mp3Of(const std::wstring& wma) {
    return wma.substr(0, wma.size() - 4) + L".mp3";
}

// A copy of one of the generated WMA files, under a name of the test's choosing.
inline std::wstring CopyOfWma(const wchar_t* variable, const ScratchFolder& folder,
                              const std::wstring& name) {
    const std::wstring source = Environment(variable);
    const std::wstring copy = folder / name;
    if (source.empty() || !CopyFileW(source.c_str(), copy.c_str(), FALSE))
        throw std::runtime_error("no WMA to copy");
    return copy;
}

// A folder holding a copy of Velmora.exe, as a user would install it, with or
// without a converter beside it.
class Installation {
public:
    enum class Converter { None, Fake, Real };

    explicit Installation(Converter converter, const std::wstring& programName = L"Velmora.exe",
                          const std::wstring& folderName = L"")
        : folder_(folderName) {
        Install(folder_.Path(), converter, programName);
        program_ = folder_ / programName;
    }

    static void Install(const std::wstring& folder, Converter converter,
                        const std::wstring& programName = L"Velmora.exe") {
        const std::filesystem::path here = std::filesystem::path(ProgramFolder());
        std::filesystem::copy_file(here / "Velmora.exe",
                                   std::filesystem::path(folder) / programName,
                                   std::filesystem::copy_options::overwrite_existing);
        const std::filesystem::path beside = std::filesystem::path(folder) / "ffmpeg.exe";
        if (converter == Converter::Fake)
            std::filesystem::copy_file(here / "fake_converter.exe", beside,
                                       std::filesystem::copy_options::overwrite_existing);
        if (converter == Converter::Real)
            std::filesystem::copy_file(
                std::filesystem::path(Environment(L"VELMORA_WINDOWS_CONVERTER")), beside,
                std::filesystem::copy_options::overwrite_existing);
    }

    std::wstring Program() const { return program_; }
    // A script for the fake converter, named like the file a user would pick.
    std::wstring Script(const std::wstring& name, const std::string& steps) const {
        WriteTextFile(folder_ / name, FakeWma(steps));
        return folder_ / name;
    }
    std::wstring PathOf(const std::wstring& name) const { return folder_ / name; }
    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names = folder_.Names();
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    ScratchFolder folder_;
    std::wstring program_;
};

// Converts the file through the window and waits for the run to end; the
// run must show no message. Its fatal failures stop only this helper: call it
// inside ASSERT_NO_FATAL_FAILURE.
inline void ConvertWithoutAMessage(VelmoraUnderTest& velmora, const std::wstring& input) {
    velmora.Open(input);
    ASSERT_TRUE(WaitUntil([&] { return !velmora.ButtonEnabled(); }, 5000))
        << "Open stays enabled during a run";
    ASSERT_TRUE(WaitUntil([&] { return velmora.ButtonEnabled(); }, 120000));
    EXPECT_EQ(velmora.CountMessageBoxes(), 0) << Utf8(input);
    if (const HWND box = velmora.FindMessageBox(0)) {
        ADD_FAILURE() << Utf8(VelmoraUnderTest::Read(box).text);
        VelmoraUnderTest::Dismiss(box);
    }
    std::wstring folderHolds;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(input).parent_path()))
        folderHolds += L" \"" + entry.path().filename().wstring() + L"\"";
    EXPECT_TRUE(FileExists(Mp3Of(input)))
        << Utf8(input) << "; the folder holds" << Utf8(folderHolds);
}
