// The GUI class layer in this process, under Wine.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "font_coverage.h"
#include "t_application.h"
#include "t_button.h"
#include "t_form.h"
#include "t_open_dialog.h"
#include "win32_error.h"
#include "win32/expected_environment.h"

namespace {

// Drives the form, control, application and open dialog classes with real window messages and
// checks what Win32 reports back. The fixture tests share one hidden application and one form with
// a single button, built from this layout; tests that need other fonts, a failing control or a
// failing start build their own application. A modal box blocks the thread that opened it, so such
// a test sets a timer first, and the box's own message loop runs the callback that closes the box
// or fills it in.
constexpr FormLayout kTestLayout = {
    L"Test form",
    {100, 100, 336, 83},
    COLOR_BTNFACE,
    L"MS Sans Serif",
    -11,
    HANGUL_CHARSET,
    {L"Malgun Gothic", L"Gulim", L"Dotum"},
    96,
};

class TestForm : public TForm {
public:
    // The button is a member, so it is made after the TForm base and has a form to belong to. Its
    // Hangul caption is what the font tests rely on.
    explicit TestForm(TApplication& application)
        : TForm(application, kTestLayout), Button1(*this, {237, 12, 75, 25}, L"열 기") {}
    TButton Button1;
};

// "#32770" is the window class of system dialogs, message boxes included. The command is posted,
// not sent, so the box handles it in its own loop once the enumeration is over.
BOOL CALLBACK DismissIfErrorBox(HWND window, LPARAM) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (std::wstring(className) == L"#32770") PostMessageW(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

// A timer from SetTimer repeats until killed, so it is stopped by the identifier passed in here;
// the tests that set it keep none. The callback runs on the thread that set the timer, which is
// also the thread showing the box.
void CALLBACK DismissErrorBox(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    EnumThreadWindows(GetCurrentThreadId(), DismissIfErrorBox, 0);
}

// The order of the members matters: form_ is initialised by a call on application_, which must
// already be constructed.
class Layer : public testing::Test {
protected:
    TApplication application_{GetModuleHandleW(nullptr), SW_HIDE};
    TestForm& form_ = application_.CreateForm<TestForm>();
};

// Dots in folder names do not count: C:\a.b\CONVERTER gives "Converter". A name all in capitals
// keeps only its first one, also beyond ASCII, while "my" and "Velmora" stay as written.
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

// Only the end of the whole text decides: a period is added unless it already ends in a period, an
// exclamation mark or a question mark. The period that closes the first of two lines does not
// spare the second.
TEST(ErrorBox, TextEndsASentenceOnce) {
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"'1x2' is not a valid integer value", L"'1x2' is not a valid integer value."},
        {"이미 끝났습니다.", L"이미 끝났습니다."},
        {"변환하지 못했습니다 (종료 코드 1).\nx.wma: No such file",
         L"변환하지 못했습니다 (종료 코드 1).\nx.wma: No such file."},
        {"변환하지 못했습니다 (종료 코드 1).\nConversion failed!",
         L"변환하지 못했습니다 (종료 코드 1).\nConversion failed!"},
        {"Really?", L"Really?"},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(TApplication::ErrorBoxText(message), shown);
}

TEST_F(Layer, BusyCursorAnswersSetCursorOverTheFormAndItsControls) {
    const HWND button = form_.Button1.Handle();
    // WM_SETCURSOR carries the hit-test code in the low word and the mouse message in the high
    // word.
    const LPARAM overClient = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    application_.Screen().SetCursor(TCursor::crHourGlass);
    for (const HWND window : {form_.Handle(), button}) {
        // The cursor is cleared before each message, so the one found afterwards can only have
        // been set by the answer to that message.
        SetCursor(nullptr);
        EXPECT_TRUE(
            SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), overClient));
        // System cursors are shared, so loading one again gives the same handle and the two can be
        // compared.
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
    // The default handling of WM_CLOSE would destroy the window, so the form has to answer the
    // message itself and only mark the application as ended.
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
    // BM_CLICK is sent, so this call returns only after the handler has thrown and the error box
    // has closed. The flag shows that the handler really ran.
    SendMessageW(form_.Button1.Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(clicked);
}

HFONT FontOf(HWND window) {
    return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}

// The test machines carry a font that claims Hangul but lacks its letters,
// which the font mapper picks for a face that has no Hangul itself.
TEST_F(Layer, ControlTextIsDrawnInAFontThatHasItsGlyphs) {
    // WM_GETFONT answers null for a control that was never given a font and draws in the system
    // font.
    ASSERT_NE(FontOf(form_.Button1.Handle()), nullptr);
    EXPECT_TRUE(FontCovers(FontOf(form_.Button1.Handle()), L"열 기")) << "code page " << GetACP();
}

// Differs from the test layout only in its list of faces, which names none that exists, so the
// font has to come from a search of the installed ones.
constexpr FormLayout kUnknownFaces = {
    L"Test form", {100, 100, 336, 83}, COLOR_BTNFACE,     L"MS Sans Serif",
    -11,          HANGUL_CHARSET,      {L"No Such Face"}, 96,
};

TEST(Fonts, AnInstalledFaceIsFoundWhenNoKnownFaceDrawsTheText) {
    class Form : public TForm {
    public:
        explicit Form(TApplication& application)
            : TForm(application, kUnknownFaces), Button1(*this, {237, 12, 75, 25}, L"열 기") {}
        TButton Button1;
    };
    TApplication application(GetModuleHandleW(nullptr), SW_HIDE);
    Form& form = application.CreateForm<Form>();
    EXPECT_TRUE(FontCovers(FontOf(form.Button1.Handle()), L"열 기"));
    EXPECT_FALSE(InstalledFaces(HANGUL_CHARSET).empty());
}

// Handles are compared, not font properties: a second Latin text must get the very same font
// object, and only Hangul text may lead to another.
TEST_F(Layer, LatinTextKeepsTheLayoutsFont) {
    const HFONT layoutFont = form_.FontFor(L"Open");
    EXPECT_EQ(form_.FontFor(L"Close"), layoutFont);
    EXPECT_NE(form_.FontFor(L"열 기"), layoutFont);
}

// Notifications reach a control only from its own window, under the
// identifier the form gave it.
TEST_F(Layer, CommandsFromOtherWindowsAreNotDispatched) {
    int clicks = 0;
    form_.Button1.OnClick = [&](TControl&) { ++clicks; };
    const int id = GetDlgCtrlID(form_.Button1.Handle());
    // A window of someone else's that carries our control's identifier and
    // the address of our button in its user data.
    const HWND stranger =
        CreateWindowExW(0, L"BUTTON", L"x", WS_CHILD, 0, 0, 10, 10, form_.Handle(),
                        reinterpret_cast<HMENU>(INT_PTR{id}), GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(stranger, nullptr);
    SetWindowLongPtrW(stranger, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&form_.Button1));
    // First the right identifier from the wrong window, then the right window with a wrong
    // identifier: neither may count. The last message has both right and must count once, which
    // proves that the handler was connected all along.
    SendMessageW(form_.Handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(stranger));
    SendMessageW(form_.Handle(), WM_COMMAND, MAKEWPARAM(id + 1, BN_CLICKED),
                 reinterpret_cast<LPARAM>(form_.Button1.Handle()));
    EXPECT_EQ(clicks, 0);
    SendMessageW(form_.Handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(form_.Button1.Handle()));
    EXPECT_EQ(clicks, 1);
    DestroyWindow(stranger);
}

// Creation failures are raised with the system's text, and the program's
// life ends with the error shown and a failing result.
TEST(Creation, AControlThatCannotBeMadeIsRaised) {
    // No such window class is registered, so creating the window fails inside the TControl
    // constructor.
    class Broken : public TControl {
    public:
        explicit Broken(TForm& form)
            : TControl(form, L"NoSuchWindowClass", L"", 0, {0, 0, 10, 10}) {}
    };
    TApplication application(GetModuleHandleW(nullptr), SW_HIDE);
    TestForm& form = application.CreateForm<TestForm>();
    try {
        Broken broken(form);
        ADD_FAILURE() << "no error";
    } catch (const Win32Error& e) {
        // Windows says ERROR_CANNOT_FIND_WND_CLASS, Wine ERROR_CLASS_DOES_NOT_EXIST.
        EXPECT_NE(e.Code(), 0u);
        // Only the beginning is compared, because the system's text after it varies. Searching
        // backwards from position 0 can match only at the very start.
        EXPECT_EQ(std::string(e.what()).rfind("컨트롤을 만들 수 없습니다: ", 0), 0u) << e.what();
    }
}

TEST(Creation, AFailedStartIsShownAndEndsWithAFailingResult) {
    TApplication application(GetModuleHandleW(nullptr), SW_HIDE);
    // Set before Execute, which does not return while the error box is open.
    SetTimer(nullptr, 0, 300, DismissErrorBox);
    const int result = application.Execute(
        [](TApplication&) { throw Win32Error("창을 만들 수 없습니다", ERROR_NOT_ENOUGH_MEMORY); });
    EXPECT_EQ(result, 1);
}

// Returning FALSE ends the enumeration at the first match, whose handle goes out through the
// parameter. Without a match the caller's handle stays null.
BOOL CALLBACK StopAtFileNameBox(HWND child, LPARAM found) {
    wchar_t className[16] = {};
    GetClassNameW(child, className, 16);
    if (std::wstring(className) != L"Edit" || GetDlgCtrlID(child) != 0x47C) return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

BOOL CALLBACK ChooseLongNameIfOpenDialog(HWND window, LPARAM) {
    HWND nameBox = nullptr;
    EnumChildWindows(window, StopAtFileNameBox, reinterpret_cast<LPARAM>(&nameBox));
    if (nameBox == nullptr) return TRUE;
    // 3 + 100 + 4 = 107 characters, well over the 40 the test leaves as room.
    const std::wstring name = L"C:\\" + std::wstring(100, L'x') + L".wma";
    // The text is sent, so it is in place, and the local string no longer needed, before the
    // posted OK is handled.
    SendMessageW(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return TRUE;
}

void CALLBACK ChooseLongName(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    EnumThreadWindows(GetCurrentThreadId(), ChooseLongNameIfOpenDialog, 0);
}

// Goes to each top-level window of the thread, whatever its class, as a last resort against a
// dialog that stays open.
BOOL CALLBACK CancelIfDialog(HWND window, LPARAM) {
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return TRUE;
}

void CALLBACK CancelDialogs(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    EnumThreadWindows(GetCurrentThreadId(), CancelIfDialog, 0);
}

TEST(OpenDialog, ItsOwnFailureIsRaisedNotTakenForCancel) {
    TOpenDialog dialog;
    dialog.Filter = L"wma|*.wma";
    // Less room than the chosen path needs: the choice is refused, not cut.
    dialog.BufferSize = 40;
    SetTimer(nullptr, 0, 500, ChooseLongName);
    // If the first timer does not end the dialog, this one cancels it after ten seconds. Execute
    // then returns and the test fails instead of hanging.
    const UINT_PTR safety = SetTimer(nullptr, 0, 10000, CancelDialogs);
    try {
        dialog.Execute(nullptr);
        ADD_FAILURE() << "the dialog's failure was taken for a choice or a cancel";
    } catch (const OpenDialogError& e) {
        EXPECT_STREQ(e.what(), "고른 파일이 너무 많습니다. 한 번에 더 적게 고르십시오.");
    }
    // Once the dialog has ended early, this timer would otherwise still be pending and could
    // cancel a dialog of a later test.
    KillTimer(nullptr, safety);
}

// This test program carries the program's icon as its first icon group, as
// Velmora.exe does. A form answers WM_GETICON with it (other processes ask
// that of the window), each at the size the screen's setting asks for.
TEST_F(Layer, FormShowsTheModulesIconAtTheScreensSizes) {
    const std::pair<WPARAM, int> kinds[] = {{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}};
    for (const auto& [which, metric] : kinds) {
        const auto icon =
            reinterpret_cast<HICON>(SendMessageW(form_.Handle(), WM_GETICON, which, 0));
        ASSERT_NE(icon, nullptr) << "icon kind " << which;
        const int size = GetSystemMetrics(metric);
        ICONINFO info = {};
        // GetIconInfo makes new bitmaps that the caller must delete. The icon itself still belongs
        // to the form and is not destroyed here.
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colours = {};
        GetObjectW(info.hbmColor, sizeof colours, &colours);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        EXPECT_EQ(colours.bmWidth, size) << "icon kind " << which;
        EXPECT_EQ(colours.bmHeight, size) << "icon kind " << which;

        // Drawn, it is the orange square; the system's application icon has no orange.
        BITMAPINFO header = {};
        // The negative height puts the top row first. At 32 bits a pixel the rows have no padding,
        // so the bits can be read as one array of size * size values.
        header.bmiHeader = {sizeof header.bmiHeader, size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        const HDC memory = CreateCompatibleDC(nullptr);
        const HBITMAP canvas = CreateDIBSection(memory, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ previous = SelectObject(memory, canvas);
        // Transparent parts of the icon stay white, and white fails the test for blue below 70, so
        // they never count as orange.
        PatBlt(memory, 0, 0, size, size, WHITENESS);
        DrawIconEx(memory, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
        // GDI may hold back drawing calls; they must be carried out before the bits are read
        // directly.
        GdiFlush();
        int orange = 0;
        for (int i = 0; i < size * size; ++i) {
            const DWORD pixel = static_cast<const DWORD*>(bits)[i];
            const int red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
            // (255, 128, 0) counts; pure red fails for too little green and yellow for too much.
            if (red > 200 && green > 40 && green < 170 && blue < 70) ++orange;
        }
        // A bitmap must not be deleted while it is selected into a device context. The pixels go
        // with it, so the counting comes first.
        SelectObject(memory, previous);
        DeleteObject(canvas);
        DeleteDC(memory);
        // For a 32-pixel icon 1024 / 3 gives 341, so at least 342 pixels must be orange.
        EXPECT_GT(orange, size * size / 3) << "orange pixels of the " << size << "-pixel icon";
    }
}

}  // namespace
