// The unpacked release package, used as a person would use it: Velmora.exe
// started from the folder the zip unpacked to, a WMA chosen through its
// window, and the converter that came with it found beside the program.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "window/velmora_under_test.h"
#include "win32/expected_environment.h"
#include "win32/test_folders.h"

namespace {

namespace fs = std::filesystem;

std::wstring Environment(const wchar_t* name) { return ExpectedEnvironment::Variable(name); }

std::vector<std::wstring> NamesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().wstring());
    std::sort(names.begin(), names.end());
    return names;
}

// The folders of PATH that hold an ffmpeg.exe, which Velmora would run if
// the one beside it were missing.
std::vector<std::wstring> ConvertersOnPath() {
    std::vector<std::wstring> found;
    std::wstring path = Environment(L"PATH") + L";";
    for (size_t start = 0, end; (end = path.find(L';', start)) != std::wstring::npos;
         start = end + 1) {
        const std::wstring folder = path.substr(start, end - start);
        if (!folder.empty() && FileExists(folder + L"\\ffmpeg.exe")) found.push_back(folder);
    }
    return found;
}

TEST(Package, UnpackedFolderConvertsAChosenFileWithTheConverterItHolds) {
    const std::wstring folder = Environment(L"VELMORA_PACKAGE_FOLDER");
    const std::wstring input = Environment(L"VELMORA_PACKAGE_WMA");  // 10 s, Korean names
    ASSERT_FALSE(folder.empty()) << "VELMORA_PACKAGE_FOLDER names the unpacked folder";
    ASSERT_FALSE(input.empty()) << "VELMORA_PACKAGE_WMA names the file to convert";
    for (const std::wstring& other : ConvertersOnPath())
        ADD_FAILURE() << "PATH has another converter in " << Utf8(other);
    const std::vector<std::wstring> unpacked = NamesIn(folder);
    {
        VelmoraUnderTest velmora(folder + L"\\Velmora.exe");
        velmora.Open(input);
        // The run has begun once the bar takes the file's length; a message
        // box instead tells why not.
        HWND box = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] {
                box = velmora.FindMessageBox(0);
                return box != nullptr || velmora.BarMax() == 10;
            },
            10000))
            << "the bar never took the file's 10 seconds";
        if (box == nullptr) {
            ASSERT_TRUE(WaitUntil(
                [&] {
                    box = velmora.FindMessageBox(0);
                    return box != nullptr || velmora.ButtonEnabled();
                },
                60000))
                << "the run did not end";
        }
        if (box != nullptr) {
            const std::wstring text = VelmoraUnderTest::Read(box).text;
            VelmoraUnderTest::Dismiss(box);
            FAIL() << Utf8(text);
        }
        EXPECT_EQ(velmora.BarPosition(), 10);
    }
    const std::wstring output = input.substr(0, input.size() - 4) + L".mp3";
    EXPECT_TRUE(FileExists(output)) << Utf8(output);
    EXPECT_EQ(NamesIn(folder), unpacked) << "the program leaves its folder as it was unpacked";
}

}  // namespace
