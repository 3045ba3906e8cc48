// Velmora.exe driven from outside, through its window, under Wine.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../win32/test_folders.h"
#include "velmora_under_test.h"

namespace {

namespace fs = std::filesystem;

// An unset variable and one too long for the buffer both give an empty string: for a value that
// does not fit, the call returns the size needed, which is over 4096.
std::wstring Environment(const wchar_t* name) {
    wchar_t value[4096];
    const DWORD length = GetEnvironmentVariableW(name, value, 4096);
    return length > 0 && length < 4096 ? std::wstring(value, length) : std::wstring();
}

// A folder holding a copy of Velmora.exe, as a user would install it, with or
// without a converter beside it.
class Installation {
public:
    enum class Converter { None, Fake, Real };

    // Each installation has its own folder, so whether a converter lies beside the program is
    // settled here. A failed copy throws and fails the test, as when Real is asked for and
    // VELMORA_WINDOWS_CONVERTER is not set.
    explicit Installation(Converter converter, const std::wstring& programName = L"Velmora.exe") {
        const fs::path here = fs::path(ProgramFolder());
        program_ = fs::path(folder_.Path()) / programName;
        fs::copy_file(here / "Velmora.exe", program_);
        const fs::path beside = fs::path(folder_.Path()) / "ffmpeg.exe";
        if (converter == Converter::Fake) fs::copy_file(here / "fake_converter.exe", beside);
        if (converter == Converter::Real)
            fs::copy_file(fs::path(Environment(L"VELMORA_WINDOWS_CONVERTER")), beside);
    }

    std::wstring Program() const { return program_.wstring(); }
    // A script for the fake converter, named like the file a user would pick.
    std::wstring Script(const std::string& name, const std::string& steps) const {
        // The fake converter undoes the escapes itself: \\r\\n in a test's source reaches the
        // script as backslashes and letters and is written out as CR LF, while a plain \n ends the
        // step.
        WriteTextFile(folder_ / name, steps);
        return fs::path(folder_ / name).wstring();
    }
    std::string PathOf(const std::string& name) const { return folder_ / name; }

private:
    ScratchFolder folder_;
    fs::path program_;
};

TEST(Velmora, ConvertsAFileWithKoreanNamesWithTheRealConverter) {
    const std::wstring input = Environment(L"VELMORA_E2E_WMA");  // a 30-second WMA
    ASSERT_FALSE(input.empty()) << "VELMORA_E2E_WMA names the file to convert";
    ASSERT_EQ(GetACP(), 949u) << "this run is meant for the Korean code page";
    Installation installation(Installation::Converter::Real);
    // Made after the installation and so destroyed before it: the program is closed before the
    // folder it runs from is given up.
    VelmoraUnderTest velmora(installation.Program());

    velmora.Open(input);
    // The button may still be enabled just after Open, so the run has to be seen starting before
    // the wait for its end means anything.
    EXPECT_TRUE(WaitUntil([&] { return !velmora.ButtonEnabled(); }, 5000))
        << "Open stays enabled during a run";
    // The bar counts seconds: a 30-second file sets its maximum to 30.
    EXPECT_TRUE(WaitUntil([&] { return velmora.BarMax() == 30; }, 10000));
    ASSERT_TRUE(WaitUntil([&] { return velmora.ButtonEnabled(); }, 60000));
    EXPECT_EQ(velmora.BarMax(), 30);
    EXPECT_EQ(velmora.BarPosition(), 30);
    EXPECT_EQ(velmora.CountMessageBoxes(), 0);
    // Swaps the last four characters, so the input needs a three-letter extension: song.wma gives
    // song.mp3, in the same folder.
    const std::wstring output = input.substr(0, input.size() - 4) + L".mp3";
    EXPECT_NE(GetFileAttributesW(output.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Velmora, CancellingTheDialogChangesNothing) {
    Installation installation(Installation::Converter::Fake);
    VelmoraUnderTest velmora(installation.Program());
    const HWND dialog = velmora.OpenDialog();
    ASSERT_NE(dialog, nullptr);
    VelmoraUnderTest::Cancel(dialog);
    // There is no event to wait for when nothing should happen, so a run started by mistake gets a
    // moment to show itself in the bar.
    Sleep(300);
    EXPECT_EQ(velmora.BarMax(), 100);
    EXPECT_EQ(velmora.BarPosition(), 0);
    EXPECT_TRUE(velmora.ButtonEnabled());
    EXPECT_EQ(velmora.CountMessageBoxes(), 0);
}

TEST(Velmora, SecondConversionStartsFromTheFirstsBarAndTheLastPath) {
    Installation installation(Installation::Converter::Fake);
    VelmoraUnderTest velmora(installation.Program());
    const std::wstring first = installation.Script(
        "first.wma",
        "out   Duration: 00:00:20.00, start: 0\\r\\n\nout size= 9kB time=00:00:20.00 bitrate\\r\n");
    // The pauses hold each state long enough to be seen: the old 20 of 20 for 1.5 seconds, then 20
    // of 40 for 0.6 seconds, then 8 of 40 until the script ends.
    const std::wstring second =
        installation.Script("second.wma",
                            "sleep 1500\nout   Duration: 00:00:40.00, start: 0\\r\\n\n"
                            "sleep 600\nout size= 9kB time=00:00:08.00 bitrate\\r\nsleep 600\n");

    velmora.Open(first);
    // The button is enabled before the run as well; only together with position 20 does it tell
    // that the run is over.
    ASSERT_TRUE(WaitUntil([&] { return velmora.ButtonEnabled() && velmora.BarPosition() == 20; }));
    EXPECT_EQ(velmora.BarMax(), 20);

    // Opened step by step instead of through Open, because the offered name must be read before
    // Choose overwrites it.
    const HWND dialog = velmora.OpenDialog();
    ASSERT_NE(dialog, nullptr);
    const std::wstring offered = WindowText(VelmoraUnderTest::FileNameBox(dialog));
    EXPECT_NE(offered.find(L"first.wma"), std::wstring::npos) << "the dialog offers the last path";
    VelmoraUnderTest::Choose(dialog, second);
    ASSERT_TRUE(WaitUntil([&] { return !velmora.ButtonEnabled(); }, 5000));
    EXPECT_EQ(velmora.BarMax(), 20);
    EXPECT_EQ(velmora.BarPosition(), 20);
    EXPECT_TRUE(WaitUntil([&] { return velmora.BarMax() == 40; }));
    EXPECT_EQ(velmora.BarPosition(), 20);
    EXPECT_TRUE(WaitUntil([&] { return velmora.BarPosition() == 8; }));
    EXPECT_TRUE(WaitUntil([&] { return velmora.ButtonEnabled(); }));
}

TEST(Velmora, UnreadableFieldShowsOneErrorBoxAndTheWindowStaysUsable) {
    Installation installation(Installation::Converter::Fake);
    VelmoraUnderTest velmora(installation.Program());
    // The length is good and the time is not, so the error comes in the middle of a run. The
    // 20-second sleep puts touch far behind it, leaving time to stop the converter before any
    // output.
    velmora.Open(installation.Script("bad.wma",
                                     "out   Duration: 00:00:30.00, start: 0\\r\\n\nsleep 600\n"
                                     "out size= 1kB time=1x2.50 bitrate\\r\nsleep 20000\ntouch\n"));

    const HWND box = velmora.FindMessageBox(10000);
    ASSERT_NE(box, nullptr);
    const MessageBoxSeen seen = VelmoraUnderTest::Read(box);
    EXPECT_EQ(seen.caption, L"Velmora");
    // Only the part of 1x2.50 before the point is taken as the integer, so the message quotes 1x2.
    EXPECT_EQ(seen.text, L"'1x2' is not a valid integer value.");
    Sleep(500);
    EXPECT_EQ(velmora.CountMessageBoxes(), 1);
    VelmoraUnderTest::Dismiss(box);

    EXPECT_TRUE(WaitUntil([&] { return velmora.ButtonEnabled(); }));
    EXPECT_EQ(velmora.BarMax(), 30);
    // The converter was stopped: it never got to write the output.
    EXPECT_FALSE(FileExists(installation.PathOf("bad.mp3")));
    const HWND again = velmora.OpenDialog();
    ASSERT_NE(again, nullptr) << "Open works after the error";
    VelmoraUnderTest::Cancel(again);
}

TEST(Velmora, MissingConverterIsShownUnderTheProgramsTitle) {
    struct Case {
        const wchar_t* programName;
        const wchar_t* title;
    };
    // The title is the file name up to its first dot, and a name all in capitals keeps only the
    // first one: MY.CONV.EXE gives My, my.conv.exe gives my. Each name needs its own copy of the
    // program and a new process.
    for (const Case& c : {Case{L"Velmora.exe", L"Velmora"}, Case{L"MY.CONV.EXE", L"My"},
                          Case{L"my.conv.exe", L"my"}}) {
        Installation installation(Installation::Converter::None, c.programName);
        VelmoraUnderTest velmora(installation.Program());
        velmora.Open(installation.Script("song.wma", "touch\n"));
        const HWND box = velmora.FindMessageBox(10000);
        ASSERT_NE(box, nullptr) << c.programName;
        const MessageBoxSeen seen = VelmoraUnderTest::Read(box);
        EXPECT_EQ(seen.caption, c.title);
        // The message names the program's folder and PATH, so this holds only where PATH offers no
        // ffmpeg.exe.
        EXPECT_EQ(seen.text,
                  L"ffmpeg.exe를 찾을 수 없습니다. 프로그램과 같은 폴더나 PATH에 두십시오.");
        VelmoraUnderTest::Dismiss(box);
        EXPECT_TRUE(WaitUntil([&] { return velmora.ButtonEnabled(); }));
        EXPECT_EQ(velmora.BarMax(), 100);
        EXPECT_EQ(velmora.BarPosition(), 0);
    }
}

TEST(Velmora, NeverRunsAConverterLyingBesideTheChosenFile) {
    Installation installation(Installation::Converter::None);
    ScratchFolder download;
    // This copy would work if it were picked up: its touch step would leave song.mp3 beside the
    // script.
    fs::copy_file(fs::path(ProgramFolder()) / "fake_converter.exe",
                  fs::path(download / "ffmpeg.exe"));
    WriteTextFile(download / "song.wma", "touch\n");
    VelmoraUnderTest velmora(installation.Program());
    velmora.Open(fs::path(download / "song.wma").wstring());
    const HWND box = velmora.FindMessageBox(10000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(VelmoraUnderTest::Read(box).text,
              L"ffmpeg.exe를 찾을 수 없습니다. 프로그램과 같은 폴더나 PATH에 두십시오.");
    VelmoraUnderTest::Dismiss(box);
    EXPECT_FALSE(FileExists(download / "song.mp3"));
}

TEST(Velmora, ClosingDuringARunEndsTheProgramWhenTheRunIsDone) {
    Installation installation(Installation::Converter::Fake);
    VelmoraUnderTest velmora(installation.Program());
    // After the length comes a pause of 2.5 seconds and only then the output. So the close
    // request, sent once the bar shows 30, falls within the run, the check half a second later
    // still does, and long.mp3 exists only if the script got past the pause.
    velmora.Open(installation.Script(
        "long.wma", "out   Duration: 00:00:30.00, start: 0\\r\\n\nsleep 2500\ntouch\n"));
    ASSERT_TRUE(WaitUntil([&] { return velmora.BarMax() == 30; }));
    velmora.RequestClose();
    Sleep(500);
    EXPECT_TRUE(IsWindowVisible(velmora.Form())) << "the window stays while the run goes on";
    EXPECT_TRUE(velmora.HasEnded(20000));
    EXPECT_TRUE(FileExists(installation.PathOf("long.mp3"))) << "the conversion was finished";
}

// The layout and the Korean caption, on every screen setting and code page.
TEST(Window, ControlsSitWhereTheLayoutPutsThemScaledToTheScreen) {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const std::wstring expectedDpi = Environment(L"VELMORA_EXPECTED_DPI");
    if (!expectedDpi.empty()) {
        ASSERT_EQ(dpi, std::stoi(expectedDpi)) << "the screen setting of this run";
    }
    // Layout sizes are given for 96 dpi. MulDiv rounds to the nearest pixel: at 120 dpi 25 becomes
    // 31 (31.25) and 75 becomes 94 (93.75).
    const auto scaled = [&](int pixels) { return MulDiv(pixels, dpi, 96); };

    Installation installation(Installation::Converter::None);
    VelmoraUnderTest velmora(installation.Program());
    RECT window;
    GetWindowRect(velmora.Form(), &window);
    EXPECT_EQ(window.left, 480);
    EXPECT_EQ(window.top, 319);
    EXPECT_EQ(window.right - window.left, scaled(336));
    EXPECT_EQ(window.bottom - window.top, scaled(83));

    // Gives a control's rectangle within the form's client area, so that neither the window's
    // place nor its frame counts. MapWindowPoints takes the RECT as two points, its corners.
    const auto clientRect = [&](HWND control) {
        RECT r;
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, velmora.Form(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    const RECT button = clientRect(velmora.Button());
    const RECT bar = clientRect(velmora.Bar());
    EXPECT_EQ(button.left, scaled(237));
    EXPECT_EQ(button.top, scaled(12));
    EXPECT_EQ(button.right - button.left, scaled(75));
    EXPECT_EQ(button.bottom - button.top, scaled(25));
    EXPECT_EQ(bar.left, scaled(16));
    EXPECT_EQ(bar.top, scaled(12));
    EXPECT_EQ(bar.right - bar.left, scaled(217));
    EXPECT_EQ(bar.bottom - bar.top, scaled(25));

    // The controls keep their places when the window is resized.
    SetWindowPos(velmora.Form(), nullptr, 0, 0, scaled(600), scaled(200),
                 SWP_NOMOVE | SWP_NOZORDER);
    const RECT movedButton = clientRect(velmora.Button());
    EXPECT_EQ(movedButton.left, button.left);
    EXPECT_EQ(movedButton.top, button.top);

    const LONG style = GetWindowLongW(velmora.Form(), GWL_STYLE);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_MAXIMIZEBOX);
    EXPECT_EQ(WindowText(velmora.Form()), L"Velmora");
    EXPECT_EQ(GetWindow(velmora.Button(), GW_HWNDNEXT), velmora.Bar())
        << "the button comes first in tab order";
    EXPECT_TRUE(GetWindowLongW(velmora.Bar(), GWL_STYLE) & PBS_SMOOTH);
}

TEST(Window, ButtonCaptionIsKoreanOnEveryCodePage) {
    const std::wstring expectedCodePage = Environment(L"VELMORA_EXPECTED_CODE_PAGE");
    if (!expectedCodePage.empty()) {
        ASSERT_EQ(GetACP(), static_cast<UINT>(std::stoul(expectedCodePage)));
    }
    Installation installation(Installation::Converter::None);
    VelmoraUnderTest velmora(installation.Program());
    // Both sides are UTF-16. A caption that had gone through a code page without Hangul would have
    // lost these characters.
    EXPECT_EQ(WindowText(velmora.Button()), L"열 기");
}

}  // namespace

// Awareness must be set before the tests touch any window: an unaware process is told 96 dpi and
// gets coordinates scaled by the system, and the layout test would compare the wrong numbers.
int main(int argc, char** argv) {
    // Window coordinates as the screen has them, whatever its setting.
    SetProcessDPIAware();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
