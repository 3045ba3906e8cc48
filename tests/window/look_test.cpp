// The look of Velmora.exe's window, driven from outside under Wine: the
// layout and the Korean caption on every screen setting and code page, the
// fixed frame and the program's own icon on its caption.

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

// The layout and the Korean caption, on every screen setting and code page.
TEST(Window, ControlsSitWhereTheLayoutPutsThemScaledToTheScreen) {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const auto scaled = [&](int pixels) { return MulDiv(pixels, dpi, 96); };

    Installation installation(Installation::Converter::None);
    VelmoraUnderTest velmora(installation.Program());
    RECT window;
    GetWindowRect(velmora.Form(), &window);
    EXPECT_EQ(window.left, 480);
    EXPECT_EQ(window.top, 319);
    EXPECT_EQ(window.right - window.left, scaled(336));
    EXPECT_EQ(window.bottom - window.top, scaled(83));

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
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_EQ(WindowText(velmora.Form()), L"Velmora");
    EXPECT_EQ(GetWindow(velmora.Button(), GW_HWNDNEXT), velmora.Bar())
        << "the button comes first in tab order";
    EXPECT_TRUE(GetWindowLongW(velmora.Bar(), GWL_STYLE) & PBS_SMOOTH);
}

TEST(Window, ButtonCaptionIsKoreanAndDrawnOnEveryCodePage) {
    Installation installation(Installation::Converter::None);
    VelmoraUnderTest velmora(installation.Program());
    EXPECT_EQ(WindowText(velmora.Button()), L"열 기");
    // "열 기" in 8 points leaves well over 20 dark pixels; a font without
    // Hangul leaves the face blank.
    EXPECT_TRUE(WaitUntil([&] { return velmora.ButtonInkPixels() > 20; }, 5000))
        << "dark pixels on the button: " << velmora.ButtonInkPixels();
}

// The look of the finished program: a fixed frame, its own icon on the window
// and in the file, and Korean version information.

// Whether the screen shows the Wine desktop this test runs in. The tests'
// desktops (one for each screen setting) share one X display, and only the
// one on top can be read back; a probe window of this process, in a colour
// no test window has, tells which. On Windows the answer is always yes.
bool ScreenShowsThisDesktop() {
    constexpr COLORREF kProbeColour = RGB(255, 0, 255);
    const HBRUSH brush = CreateSolidBrush(kProbeColour);
    WNDCLASSW probeClass = {};
    probeClass.lpfnWndProc = DefWindowProcW;
    probeClass.hInstance = GetModuleHandleW(nullptr);
    probeClass.hbrBackground = brush;
    probeClass.lpszClassName = L"VelmoraTestProbe";
    RegisterClassW(&probeClass);
    const HWND probe = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                       probeClass.lpszClassName, nullptr, WS_POPUP, 0, 0, 8, 8,
                                       nullptr, nullptr, probeClass.hInstance, nullptr);
    ShowWindow(probe, SW_SHOWNOACTIVATE);
    UpdateWindow(probe);
    const bool shown = WaitUntil(
        [] {
            const std::vector<DWORD> pixel = PixelsOnScreen(4, 4, 1, 1);
            return (pixel[0] & 0xFFFFFF) == 0xFF00FF;
        },
        1000);
    DestroyWindow(probe);
    UnregisterClassW(probeClass.lpszClassName, probeClass.hInstance);
    DeleteObject(brush);
    return shown;
}

// Whether the window is in its normal state and where it was.
bool WindowIsWhereItWas(HWND window, const RECT& was) {
    RECT now;
    GetWindowRect(window, &now);
    return !IsZoomed(window) && EqualRect(&now, &was);
}

TEST(Window, FrameIsFixedAndHoldsTheControlsWithTheirMargins) {
    Installation installation(Installation::Converter::None);
    VelmoraUnderTest velmora(installation.Program());
    const HWND form = velmora.Form();
    const LONG style = GetWindowLongW(form, GWL_STYLE);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & WS_CAPTION);

    RECT window;
    GetWindowRect(form, &window);
    // No edge or corner of the frame offers to size the window.
    const int middleX = (window.left + window.right) / 2,
              middleY = (window.top + window.bottom) / 2;
    const POINT frame[] = {
        {window.left, window.top},
        {middleX, window.top},
        {window.right - 1, window.top},
        {window.right - 1, middleY},
        {window.right - 1, window.bottom - 1},
        {middleX, window.bottom - 1},
        {window.left, window.bottom - 1},
        {window.left, middleY},
    };
    for (const POINT& point : frame) {
        const LRESULT hit = SendMessageW(form, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
        EXPECT_FALSE(hit >= HTLEFT && hit <= HTBOTTOMRIGHT)
            << "sizing area " << hit << " at " << point.x << "," << point.y;
    }
    // A double click on the caption, which maximises a sizeable window, leaves it as it is.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(form, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(middleX, window.top + 5),
                        SMTO_NORMAL, 5000, &ignored);
    EXPECT_TRUE(WindowIsWhereItWas(form, window));

    // The outer size stays the layout's, so the thinner frame leaves the client
    // area at least as large: the margins right of and below the controls are
    // no smaller than those left of and above them.
    RECT client, button, bar;
    GetClientRect(form, &client);
    GetWindowRect(velmora.Button(), &button);
    GetWindowRect(velmora.Bar(), &bar);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&button), 2);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&bar), 2);
    EXPECT_GE(client.right - button.right, bar.left);
    EXPECT_GE(client.bottom - std::max(button.bottom, bar.bottom), std::min(button.top, bar.top));
}

TEST(Window, CaptionShowsTheProgramsOwnIcon) {
    Installation installation(Installation::Converter::None);
    VelmoraUnderTest velmora(installation.Program());
    const HWND form = velmora.Form();
    // The taskbar button and Alt+Tab ask the window itself for its icons.
    // Wine passes no WM_GETICON between processes (the call fails); there the
    // GUI layer's tests ask in the form's own process.
    for (const WPARAM which : {ICON_BIG, ICON_SMALL}) {
        DWORD_PTR icon = 0;
        if (SendMessageTimeoutW(form, WM_GETICON, which, 0, SMTO_NORMAL, 5000, &icon)) {
            EXPECT_NE(icon, 0u) << "no icon of kind " << which;
        }
    }
    // The caption's small icon, left of the title, is the orange square; the
    // system's own application icon has no orange.
    if (!ScreenShowsThisDesktop()) GTEST_SKIP() << "another Wine desktop covers this one";
    RECT window;
    GetWindowRect(form, &window);
    POINT clientTop = {0, 0};
    ClientToScreen(form, &clientTop);
    const int captionHeight = clientTop.y - window.top;
    const auto orangePixels = [&] {
        int orange = 0;
        for (DWORD pixel :
             PixelsOnScreen(window.left, window.top, 2 * captionHeight, captionHeight)) {
            const int red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
            if (red > 200 && green > 40 && green < 170 && blue < 70) ++orange;
        }
        return orange;
    };
    EXPECT_TRUE(WaitUntil([&] { return orangePixels() > 40; }, 5000))
        << "orange pixels left in the caption: " << orangePixels();
}

}  // namespace
