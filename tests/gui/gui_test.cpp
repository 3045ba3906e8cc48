// The GUI class layer in this process, under Wine.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "t_application.h"
#include "t_button.h"
#include "t_form.h"

namespace {

constexpr FormLayout kTestLayout = {
    L"Test form", {100, 100, 336, 83}, COLOR_BTNFACE, L"MS Sans Serif", -11, HANGUL_CHARSET, 96,
};

class TestForm : public TForm {
public:
    explicit TestForm(TApplication& application)
        : TForm(application, kTestLayout), Button1(*this, {237, 12, 75, 25}, L"열 기") {}
    TButton Button1;
};

BOOL CALLBACK DismissIfErrorBox(HWND window, LPARAM) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (std::wstring(className) == L"#32770") PostMessageW(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

void CALLBACK DismissErrorBox(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    EnumThreadWindows(GetCurrentThreadId(), DismissIfErrorBox, 0);
}

class Layer : public testing::Test {
protected:
    TApplication application_{GetModuleHandleW(nullptr), SW_HIDE};
    TestForm& form_ = application_.CreateForm<TestForm>();
};

TEST(ApplicationTitle, IsTheProgramNameUpToItsFirstDot) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {LR"(C:\Program Files\Velmora\Velmora.exe)", L"Velmora"},
        {LR"(C:\Tools\MY.CONV.EXE)", L"My"},
        {LR"(C:\Tools\my.conv.exe)", L"my"},
        {LR"(C:\a.b\CONVERTER)", L"Converter"},
        {LR"(C:\Tools\ÄRGER.exe)", L"Ärger"},
        {LR"(C:\도구\변환기.exe)", L"변환기"},
    };
    for (const auto& [path, title] : cases) {
        EXPECT_EQ(TApplication::TitleFromProgramPath(path), title);
    }
}

TEST(ErrorBox, TextEndsWithOneFullStop) {
    EXPECT_EQ(TApplication::ErrorBoxText("'1x2' is not a valid integer value"),
              L"'1x2' is not a valid integer value.");
    EXPECT_EQ(TApplication::ErrorBoxText("이미 끝났습니다."), L"이미 끝났습니다.");
    EXPECT_EQ(TApplication::ErrorBoxText("변환하지 못했습니다 (종료 코드 1)\nx.wma: No such file"),
              L"변환하지 못했습니다 (종료 코드 1)\nx.wma: No such file.");
}

TEST_F(Layer, BusyCursorAnswersSetCursorOverTheFormAndItsControls) {
    const HWND button = form_.Button1.Handle();
    const LPARAM overClient = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    application_.Screen().SetCursor(TCursor::crHourGlass);
    for (const HWND window : {form_.Handle(), button}) {
        SetCursor(nullptr);
        EXPECT_TRUE(
            SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), overClient));
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
    }
    application_.Screen().SetCursor(TCursor::crDefault);
    SetCursor(nullptr);
    SendMessageW(button, WM_SETCURSOR, reinterpret_cast<WPARAM>(button), overClient);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

TEST_F(Layer, ClosingTheMainFormEndsTheApplicationButKeepsTheWindowUntilThen) {
    PostMessageW(form_.Handle(), WM_CLOSE, 0, 0);
    application_.ProcessMessages();
    EXPECT_TRUE(application_.Terminated());
    EXPECT_TRUE(IsWindow(form_.Handle()));
}

TEST_F(Layer, ExceptionInAClickHandlerDoesNotEscapeTheWindowProcedure) {
    bool clicked = false;
    form_.Button1.OnClick = [&](TControl&) {
        clicked = true;
        // The error box would wait for a person; close it once it is open.
        SetTimer(nullptr, 0, 200, DismissErrorBox);
        throw std::runtime_error("boom");
    };
    SendMessageW(form_.Button1.Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(clicked);
}

TEST_F(Layer, ControlTextIsDrawnInAFontThatHasItsGlyphs) {
    const HWND button = form_.Button1.Handle();
    const auto font = reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, font);
    const std::wstring caption = L"열기";
    std::vector<WORD> glyphs(caption.size());
    GetGlyphIndicesW(screen, caption.c_str(), static_cast<int>(caption.size()), glyphs.data(),
                     GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    for (WORD glyph : glyphs) EXPECT_NE(glyph, 0xFFFF) << "code page " << GetACP();
}

}  // namespace
