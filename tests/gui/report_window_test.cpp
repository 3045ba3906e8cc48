// The report window, shown on the test's thread as the program shows it and
// driven from another thread with window messages, as keys and clicks reach
// it: what it shows, copy, save, the keyboard, its owner, its size.

#include <gtest/gtest.h>

#include <windows.h>

#include <commdlg.h>
#include <shlobj.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "font_coverage.h"
#include "scoped_handle.h"
#include "t_report_window.h"
#include "text_encoding.h"
#include "win32_error.h"
#include "win32/test_folders.h"
#include "win32/window_text.h"

namespace {

// Each test hands ShowAndDrive a report and a driver function. ShowAndDrive blocks the test's
// thread in ShowReportWindow, while a second thread finds the window, reads its controls and sends
// or posts it messages. What the driver sees goes into locals of the test captured by reference,
// and these are checked once the driver thread is joined; some checks run inside the driver
// itself. When a driver function returns, dialogs still open on the test's thread are cancelled,
// so a test that cares whether the window closed or stayed open must note it before its driver
// function ends.
constexpr wchar_t kCaption[] = L"Velmora";

struct Report {
    std::string summary;
    std::vector<std::string> lines;
};

// What the end of a library run reports: the summary, then 29 lines.
Report LibraryReport() {
    const std::string text = ReadTextFile(Utf8ToWide(VELMORA_GUI_FIXTURES "/library-report.txt"));
    Report report;
    size_t start = 0;
    // A final newline adds no empty line: "a\nb\n" gives the summary "a" and the one line "b",
    // because start then equals the size and the loop ends.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        // An empty summary means it has not been met yet, so empty lines at the top of the file
        // are passed over. Later empty lines are kept as lines of the report.
        if (report.summary.empty()) {
            report.summary = line;
        } else {
            report.lines.push_back(line);
        }
        start = end + 1;
    }
    return report;
}

// The window's parts as a person or a screen reader finds them: by their
// kind and text, in the order of the window's children.
struct ReportControls {
    HWND window = nullptr;
    HWND icon = nullptr;
    HWND summary = nullptr;
    HWND label = nullptr;
    HWND text = nullptr;
    HWND copy = nullptr;
    HWND save = nullptr;
    HWND close = nullptr;
    std::vector<HWND> all;  // in the order of the children
};

// Only direct children are walked, and a part that is not found stays null. FindReportWindow
// relies on this: it takes a window without a copy button for some other dialog.
ReportControls ControlsOf(HWND window) {
    ReportControls controls;
    controls.window = window;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        controls.all.push_back(child);
        const std::wstring kind = ClassOf(child);
        const std::wstring text = WindowText(child);
        if (_wcsicmp(kind.c_str(), L"Static") == 0) {
            // The icon is a Static control as well, so the type bits of its style have to tell it
            // from the texts.
            if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                controls.icon = child;
            } else if (controls.summary == nullptr) {
                // The two text statics are told apart by order alone: the first is the summary, a
                // later one the label.
                controls.summary = child;
            } else {
                controls.label = child;
            }
        } else if (_wcsicmp(kind.c_str(), L"Edit") == 0) {
            controls.text = child;
        } else if (text == L"복사") {
            // Buttons are known by their exact captions. When a caption changes in the program it
            // must change here too, or the handle stays null; for this button that means the
            // window is never found.
            controls.copy = child;
        } else if (text == L"저장…") {
            controls.save = child;
        } else if (text == L"닫기") {
            controls.close = child;
        }
    }
    return controls;
}

// Polls about every 10 ms, so the default allows some 1000 tries, and checks once more after the
// last sleep. The condition may have side effects: callers use it to store the window they wait
// for, and then read that variable only when the result is true.
template <typename Condition>
bool WaitUntil(Condition condition, int timeoutMs = 10000) {
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (condition()) return true;
        Sleep(10);
    }
    return condition();
}

// Carries the condition and the result through the single LPARAM of a window enumeration. It can
// live on FindDialog's stack because EnumThreadWindows returns only after its last callback.
struct Search {
    DWORD thread;
    std::function<bool(HWND)> wanted;
    HWND found = nullptr;
};

// "#32770" is the system's class for dialogs, shared by the report window, the save dialog and
// message boxes, so the condition must tell them apart. It is asked last, for visible dialogs
// only. Returning FALSE ends the enumeration, so the first match wins.
BOOL CALLBACK StopAtWanted(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<Search*>(context);
    if (!IsWindowVisible(window) || ClassOf(window) != L"#32770" || !search.wanted(window))
        return TRUE;
    search.found = window;
    return FALSE;
}

// A shown dialog window of the thread that the condition picks.
HWND FindDialog(DWORD thread, std::function<bool(HWND)> wanted) {
    Search search = {thread, std::move(wanted)};
    EnumThreadWindows(thread, StopAtWanted, reinterpret_cast<LPARAM>(&search));
    // Null when no dialog matched, which the callers' polling loops take as "not yet".
    return search.found;
}

// The caption alone does not decide: the copy button must exist too, so a dialog with the same
// caption but other contents is passed over, and so is a window whose buttons are not there yet.
HWND FindReportWindow(DWORD thread) {
    return FindDialog(thread, [](HWND window) {
        return WindowText(window) == kCaption && ControlsOf(window).copy != nullptr;
    });
}

HWND FindDialogOwnedBy(DWORD thread, HWND owner) {
    return FindDialog(thread,
                      [owner](HWND window) { return GetWindow(window, GW_OWNER) == owner; });
}

// Takes hidden dialogs too, unlike StopAtWanted, and returns TRUE throughout so that nested
// dialogs are all reached. The cancel is posted, so the enumeration does not wait for a dialog to
// act on it.
BOOL CALLBACK CancelDialog(HWND window, LPARAM) {
    if (ClassOf(window) == L"#32770") PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

// GetFocus would answer for the calling thread, which here is the driver and owns none of these
// windows. The size must be filled in before the call; if the call fails, the zeroed struct gives
// null.
HWND FocusOf(DWORD thread) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(thread, &info);
    return info.hwndFocus;
}

// Shows the report on this thread, as the program does, while drive gets
// the shown window's controls on another thread. What the driver leaves open
// is cancelled, so that the test ends. Returns whether the window showed.
bool ShowAndDrive(HWND owner, TReportIcon icon, const Report& report,
                  const std::function<void(const ReportControls&)>& drive) {
    // Taken before the driver starts: inside the lambda the same call would give the driver's own
    // id.
    const DWORD thread = GetCurrentThreadId();
    // Written by the driver and read only after join, so it needs no lock.
    bool shown = false;
    std::thread driver([&] {
        HWND window = nullptr;
        if (!WaitUntil([&] { return (window = FindReportWindow(thread)) != nullptr; })) return;
        shown = true;
        drive(ControlsOf(window));
        // Cancels again on each try, because closing one dialog can leave another below it: first
        // a save dialog or error box, then the report window. It ends when the report window is
        // gone, or at the timeout.
        WaitUntil([&] {
            EnumThreadWindows(thread, CancelDialog, 0);
            return !IsWindow(window);
        });
    });
    try {
        // This call handles the window's messages, so the driver's SendMessage calls are answered
        // from within it.
        ShowReportWindow(owner, kCaption, icon, report.summary, report.lines, nullptr);
    } catch (...) {
        // A std::thread destroyed while still joinable ends the whole process, so it is joined
        // before the exception goes on.
        driver.join();
        throw;
    }
    driver.join();
    return shown;
}

bool ShowAndDrive(const Report& report, const std::function<void(const ReportControls&)>& drive) {
    return ShowAndDrive(nullptr, TReportIcon::Warning, report, drive);
}

// Puts CRLF between the lines and none after the last: "a" and "b" give "a\r\nb". Breaks inside a
// line are left as they are, so it gives the expected text only for reports without them.
std::wstring Joined(const std::vector<std::string>& lines) {
    std::wstring text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += L"\r\n";
        text += Utf8ToWide(line);
    }
    return text;
}

// A failure to open gives a text that no report contains, so a comparison fails with a readable
// reason. A clipboard without Unicode text gives an empty string.
std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return L"(the clipboard could not be opened)";
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        // Copied while locked, since the memory belongs to the clipboard and may not be used after
        // it is closed.
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// Tests put a known text here first, so that a copy which did nothing is not mistaken for success
// because of what an earlier test left.
void SetClipboardText(const std::wstring& text) {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    // Counts the terminating null: "before" takes 7 units, or 14 bytes.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    // On success the system owns the memory, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// What the window shows, top to bottom, as copied and saved text.
std::wstring ShownText(const ReportControls& controls) {
    // Read from the controls and not from the Report, so copy and save are held to what is on the
    // screen. The label is left out. Each part ends in CRLF: the summary "S" over "a\r\nb" gives
    // "S\r\na\r\nb\r\n".
    return WindowText(controls.summary) + L"\r\n" + WindowText(controls.text) + L"\r\n";
}

// The rectangle is mapped as two points, its top left and bottom right corners, from the screen
// (null) to the parent's client area.
RECT RectIn(HWND window, HWND parent) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

TEST(ReportWindow, ShowsTheSummaryAndEveryLineInOrder) {
    // The counts agree with the loop below: 1006 files less 20 converted leaves 986 lines, far
    // more than the window can show at once.
    Report many = {"1006개 중 20개를 변환했습니다.", {}};
    for (int i = 1; i <= 986; ++i)
        many.lines.push_back(std::to_string(i) + ".wma: WMA 파일이 아니거나 손상된 파일입니다.");
    const Report cases[] = {LibraryReport(), many};
    for (const Report& report : cases) {
        std::wstring summary, text;
        LRESULT lineCount = 0;
        RECT window = {}, work = {};
        EXPECT_TRUE(ShowAndDrive(report, [&](const ReportControls& controls) {
            summary = WindowText(controls.summary);
            text = WindowText(controls.text);
            // A multiline edit box counts wrapped lines separately, so a single wrapped line would
            // make this larger than the number of lines in the report.
            lineCount = SendMessageW(controls.text, EM_GETLINECOUNT, 0, 0);
            GetWindowRect(controls.window, &window);
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
            // Posted last, after the texts and sizes are read; the controls are gone once the
            // window closes.
            PostMessageW(controls.close, BM_CLICK, 0, 0);
        }));
        EXPECT_EQ(summary, Utf8ToWide(report.summary));
        EXPECT_EQ(text, Joined(report.lines));
        EXPECT_EQ(lineCount, static_cast<LRESULT>(report.lines.size()))
            << "one line each, unwrapped";
        EXPECT_TRUE(window.left >= work.left && window.top >= work.top &&
                    window.right <= work.right && window.bottom <= work.bottom)
            << "opens within the screen's work area";
    }
}

// A line break inside a line, a '&' (no mnemonic), names in any script.
TEST(ReportWindow, ShowsLinesOfAnyTextAsTheyAre) {
    // Covers both kinds of break inside a line: the bare \n must come out as \r\n, while the
    // existing \r\n must not be doubled.
    const Report report = {
        "3개 중 1개를 변환했습니다 & 2개는 실패",
        {"Tom & Jerry.wma: 변환하지 못했습니다 (종료 코드 1).\nx.wma: No such file",
         "🎵 intro.wma: 원본 파일을 찾을 수 없습니다.", "ふるさと.wma: …\r\n끝"}};
    std::wstring summary, text;
    ShowAndDrive(report, [&](const ReportControls& controls) {
        summary = WindowText(controls.summary);
        text = WindowText(controls.text);
    });
    EXPECT_EQ(summary, L"3개 중 1개를 변환했습니다 & 2개는 실패");
    EXPECT_EQ(text,
              L"Tom & Jerry.wma: 변환하지 못했습니다 (종료 코드 1).\r\nx.wma: No such file\r\n"
              L"🎵 intro.wma: 원본 파일을 찾을 수 없습니다.\r\nふるさと.wma: …\r\n끝");
}

TEST(ReportWindow, ShowsTheSystemsIconOfTheOutcome) {
    const std::pair<TReportIcon, LPCWSTR> cases[] = {{TReportIcon::Information, IDI_INFORMATION},
                                                     {TReportIcon::Warning, IDI_WARNING},
                                                     {TReportIcon::Error, IDI_ERROR}};
    for (const auto& [icon, systemIcon] : cases) {
        HICON shown = nullptr;
        ShowAndDrive(nullptr, icon, LibraryReport(), [&](const ReportControls& controls) {
            shown = reinterpret_cast<HICON>(SendMessageW(controls.icon, STM_GETICON, 0, 0));
        });
        // The system's own icons are shared, so loading one again gives the same handle and
        // comparing handles is enough.
        EXPECT_EQ(shown, LoadIconW(nullptr, systemIcon));
    }
}

HFONT FontOf(HWND window) {
    return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}

// On every code page: the test machines carry a font that claims Hangul but
// lacks its letters.
TEST(ReportWindow, DrawsKoreanInAFontThatHasItsGlyphs) {
    ShowAndDrive(LibraryReport(), [&](const ReportControls& controls) {
        // The icon is left out because it draws no text. Each control's font is checked against
        // the same Korean sample, whatever the control itself says.
        for (const HWND control : {controls.summary, controls.label, controls.text, controls.copy,
                                   controls.save, controls.close}) {
            EXPECT_TRUE(FontCovers(FontOf(control), L"변환했습니다 자세한 내용 복사 저장 닫기"))
                << "code page " << GetACP() << ", " << Utf8(WindowText(control).substr(0, 20));
        }
    });
}

// Sizes follow the screen's setting, as the main window's do, and every
// caption fits its control.
TEST(ReportWindow, IsScaledToTheScreenAndItsTextsFit) {
    const HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    ShowAndDrive(LibraryReport(), [&](const ReportControls& controls) {
        // The text box is not measured, as it holds the report's lines and not a caption.
        for (const HWND control :
             {controls.summary, controls.label, controls.copy, controls.save, controls.close}) {
            const std::wstring text = WindowText(control);
            const HDC screen = GetDC(nullptr);
            // The text must be measured in the control's own font, not the one the screen's
            // context starts with. The earlier font is put back before the context is released.
            const HGDIOBJ previous = SelectObject(screen, FontOf(control));
            SIZE size = {};
            // The '&' of a mnemonic is measured as a character, so the label is asked for slightly
            // more room than it draws in.
            GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
            SelectObject(screen, previous);
            ReleaseDC(nullptr, screen);
            RECT bounds = {};
            GetClientRect(control, &bounds);
            EXPECT_GE(bounds.bottom, size.cy) << Utf8(text);
            EXPECT_GE(bounds.right, size.cx) << Utf8(text);
        }
        RECT close = {};
        GetClientRect(controls.close, &close);
        // At 96 pixels per inch this asks for 23 pixels, at 144 for 35: 34.5, which MulDiv rounds
        // up.
        EXPECT_GE(close.bottom, MulDiv(23, pixelsPerInch, 96)) << "a standard button's height";
    });
}

// Tab order: the text box, then 복사, 저장… and 닫기; the focus starts on 닫기.
// The label right before the text box names it for a screen reader.
TEST(ReportWindow, KeyboardAndScreenReadersFindTheirWay) {
    ShowAndDrive(LibraryReport(), [&](const ReportControls& controls) {
        EXPECT_EQ(FocusOf(GetWindowThreadProcessId(controls.window, nullptr)), controls.close);
        std::vector<HWND> order;
        HWND stop = controls.text;
        // Five steps over four stops, so that the text box comes up again at the end and shows
        // that the order wraps round.
        for (int i = 0; i < 5; ++i) {
            order.push_back(stop);
            stop = GetNextDlgTabItem(controls.window, stop, FALSE);
        }
        EXPECT_EQ(order, (std::vector<HWND>{controls.text, controls.copy, controls.save,
                                            controls.close, controls.text}));
        const std::vector<HWND>& all = controls.all;
        // Guards the indexing below. A failed ASSERT leaves only this lambda; ShowAndDrive still
        // closes the window.
        ASSERT_GE(all.size(), 4u);
        EXPECT_EQ(all[1], controls.summary) << "the summary after the icon";
        EXPECT_EQ(all[2], controls.label);
        EXPECT_EQ(all[3], controls.text) << "the label right before the text box";
        // The mnemonic of a static control moves the focus to the control after it, so Alt+D
        // reaches the text box only while the label stands right before it.
        EXPECT_EQ(WindowText(controls.label), L"자세한 내용(&D):");
        for (const HWND control : {controls.text, controls.copy, controls.save, controls.close})
            EXPECT_TRUE(GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP);
        EXPECT_TRUE(GetWindowLongW(controls.text, GWL_STYLE) & ES_READONLY);
    });
}

// Chooses what the driver waits for after the key, and which results the test then checks.
enum class Outcome { Closes, CopiesAndStays, OpensTheSaveDialog, MovesTheFocus };

struct KeyCase {
    const char* focus;  // "text", "copy", "save" or "close"
    WPARAM key;
    Outcome outcome;
    // Set only for MovesTheFocus; the other outcomes do not read it.
    const char* next = nullptr;  // where the focus moves
};

// Any name other than the first three gives the close button, so a misspelt name in the table
// would quietly test that button.
HWND Named(const ReportControls& controls, const std::string& name) {
    if (name == "text") return controls.text;
    if (name == "copy") return controls.copy;
    if (name == "save") return controls.save;
    return controls.close;
}

TEST(ReportWindow, KeysDoWhatTheFocusedControlAndTheDefaultButtonSay) {
    const KeyCase cases[] = {
        {"text", VK_ESCAPE, Outcome::Closes},
        {"copy", VK_ESCAPE, Outcome::Closes},
        {"close", VK_RETURN, Outcome::Closes},
        {"text", VK_RETURN, Outcome::Closes},  // 닫기 is the default button
        {"copy", VK_RETURN, Outcome::CopiesAndStays},
        {"save", VK_RETURN, Outcome::OpensTheSaveDialog},
        {"close", VK_TAB, Outcome::MovesTheFocus, "text"},
        {"text", VK_TAB, Outcome::MovesTheFocus, "copy"},
        {"copy", VK_TAB, Outcome::MovesTheFocus, "save"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.focus) + ", key " + std::to_string(c.key));
        // Set anew for each case, so that text copied in one case cannot pass for a copy in the
        // next.
        SetClipboardText(L"before");
        bool closed = false, focused = false, saveDialog = false, moved = false;
        std::wstring clipboard, shown;
        ShowAndDrive(LibraryReport(), [&](const ReportControls& controls) {
            const DWORD thread = GetWindowThreadProcessId(controls.window, nullptr);
            const HWND target = Named(controls, c.focus);
            // Moves the focus as the dialog itself does, which also keeps the default button
            // right; SetFocus alone would not. It is sent, so the move is done before the next
            // line looks.
            SendMessageW(controls.window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
            focused = FocusOf(thread) == target;
            // Posted, because the message loop turns Tab, Enter and Escape into dialog actions and
            // a sent message would bypass it. The 1 is the repeat count.
            PostMessageW(target, WM_KEYDOWN, c.key, 1);
            switch (c.outcome) {
                case Outcome::Closes:
                    closed = WaitUntil([&] { return !IsWindow(controls.window); });
                    break;
                case Outcome::CopiesAndStays: {
                    // Once the focus moved on, the key before it was handled.
                    const HWND marker = controls.save;
                    // Posted as well, so that it queues behind the key; a sent message could
                    // overtake it. The save button is the marker because the focus starts on the
                    // copy button in this case.
                    PostMessageW(controls.window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(marker),
                                 TRUE);
                    // Also ends when the window closes, so that a wrong close shows up at once and
                    // not after the full timeout.
                    WaitUntil(
                        [&] { return !IsWindow(controls.window) || FocusOf(thread) == marker; });
                    closed = !IsWindow(controls.window);
                    clipboard = ClipboardText();
                    if (!closed) shown = ShownText(controls);
                    break;
                }
                case Outcome::OpensTheSaveDialog: {
                    HWND dialog = nullptr;
                    saveDialog = WaitUntil([&] {
                        return (dialog = FindDialogOwnedBy(thread, controls.window)) != nullptr;
                    });
                    // The save dialog must be gone before the report window is looked at, to show
                    // that cancelling the one leaves the other open.
                    if (saveDialog) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                    // IsWindow is false for null, so this passes at once when no dialog came up.
                    WaitUntil([&] { return !IsWindow(dialog); });
                    closed = !IsWindow(controls.window);
                    break;
                }
                case Outcome::MovesTheFocus: {
                    const HWND next = Named(controls, c.next);
                    moved = WaitUntil([&] { return FocusOf(thread) == next; });
                    closed = !IsWindow(controls.window);
                    break;
                }
            }
        });
        EXPECT_TRUE(focused);
        // Holds for each case, and so also checks that copying, saving and moving the focus leave
        // the window open.
        EXPECT_EQ(closed, c.outcome == Outcome::Closes);
        if (c.outcome == Outcome::CopiesAndStays) {
            EXPECT_EQ(clipboard, shown);
        } else if (c.outcome == Outcome::OpensTheSaveDialog) {
            EXPECT_TRUE(saveDialog);
        } else if (c.outcome == Outcome::MovesTheFocus) {
            EXPECT_TRUE(moved) << "to " << c.next;
        }
    }
}

TEST(ReportWindow, TheCloseButtonAndTheCaptionsCloseBoxClose) {
    const std::function<void(const ReportControls&)> closes[] = {
        [](const ReportControls& controls) { SendMessageW(controls.close, BM_CLICK, 0, 0); },
        [](const ReportControls& controls) {
            PostMessageW(controls.window, WM_SYSCOMMAND, SC_CLOSE, 0);
        },
    };
    for (const auto& close : closes) {
        bool closed = false;
        ShowAndDrive(LibraryReport(), [&](const ReportControls& controls) {
            close(controls);
            // Waited for in here, since ShowAndDrive's own cancelling would later close the window
            // and hide a button that does nothing.
            closed = WaitUntil([&] { return !IsWindow(controls.window); });
        });
        EXPECT_TRUE(closed);
    }
}

TEST(ReportWindow, CopyPutsExactlyTheShownTextOnTheClipboard) {
    const Report report = LibraryReport();
    SetClipboardText(L"before");
    std::wstring clipboard, shown;
    bool open = false;
    ShowAndDrive(report, [&](const ReportControls& controls) {
        // Sent and not posted: the call returns after the click is handled, so the clipboard can
        // be read right away.
        SendMessageW(controls.copy, BM_CLICK, 0, 0);
        clipboard = ClipboardText();
        shown = ShownText(controls);
        open = IsWindow(controls.window);
    });
    EXPECT_EQ(clipboard, shown);
    // The comparison above would also hold if the window showed the wrong text; this one ties the
    // copy to the report that was given.
    EXPECT_EQ(clipboard, Utf8ToWide(report.summary) + L"\r\n" + Joined(report.lines) + L"\r\n");
    EXPECT_TRUE(open);
}

// Both the class and the id must match. EnumChildWindows also goes down into children of children,
// which the walk in ControlsOf does not.
BOOL CALLBACK StopAtFileNameBox(HWND child, LPARAM found) {
    if (_wcsicmp(ClassOf(child).c_str(), L"Edit") != 0 || GetDlgCtrlID(child) != 0x47C) return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// Null when the dialog has no such box. The waiting code uses this to see whether a save dialog is
// filled in yet, and the failure test to tell an error box from the save dialog.
HWND FileNameBox(HWND dialog) {
    HWND box = nullptr;
    EnumChildWindows(dialog, StopAtFileNameBox, reinterpret_cast<LPARAM>(&box));
    return box;
}

// Local time to the minute, each part padded with zeros, so that minute 7 reads "07". The name
// takes 32 characters, well within the buffer.
std::wstring DefaultNameNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t name[64];
    swprintf(name, 64, L"Velmora 보고서 %04d-%02d-%02d %02d.%02d.txt", now.wYear, now.wMonth,
             now.wDay, now.wHour, now.wMinute);
    return name;
}

std::wstring DocumentsFolder() {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path))) folder = path;
    // Called after a failure as well; freeing null does nothing. The folder returned is then
    // empty.
    CoTaskMemFree(path);
    return folder;
}

// Opens the save dialog with 저장…, reads what it offers, and chooses path.
struct SaveDialogSeen {
    bool opened = false;
    std::wstring name;
    std::wstring folder;
    std::wstring nameBefore, nameAfter;  // the default name just before and after
};

// Returns once OK is posted, without waiting for the dialog to close or the file to be written;
// callers wait for the result they need.
SaveDialogSeen SaveThroughTheDialog(const ReportControls& controls, const std::wstring& path) {
    SaveDialogSeen seen;
    const DWORD thread = GetWindowThreadProcessId(controls.window, nullptr);
    seen.nameBefore = DefaultNameNow();
    // Posted, because the click opens a modal dialog: a sent click would hold the driver until
    // that dialog closed, and nobody would be left to close it.
    PostMessageW(controls.save, BM_CLICK, 0, 0);
    HWND dialog = nullptr, box = nullptr;
    seen.opened = WaitUntil([&] {
        dialog = FindDialogOwnedBy(thread, controls.window);
        // The dialog can be visible before its file name box exists, so both are waited for.
        return dialog != nullptr && (box = FileNameBox(dialog)) != nullptr;
    });
    if (!seen.opened) return seen;
    seen.name = WindowText(box);
    // The dialog made its name at some moment between the two readings. If the minute turned from
    // 10.59 to 11.00 in between, either name is right.
    seen.nameAfter = DefaultNameNow();
    wchar_t folder[MAX_PATH] = {};
    // The buffer can be filled directly because the dialog runs in this same process, only on
    // another thread.
    SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
    seen.folder = folder;
    // A full path, so the file goes to the scratch folder whatever folder the dialog shows.
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return seen;
}

TEST(ReportWindow, SaveOffersTheDefaultNameInDocumentsAndWritesTheShownText) {
    const ScratchFolder folder;
    const std::wstring path = folder.Path() + L"\\보고서.txt";
    SaveDialogSeen seen;
    std::string expected, saved;
    ShowAndDrive(LibraryReport(), [&](const ReportControls& controls) {
        expected = "\xEF\xBB\xBF" + Utf8(ShownText(controls));
        seen = SaveThroughTheDialog(controls, path);
        // Waits for the whole content and not just for the file to exist, since the window's
        // thread may still be writing.
        WaitUntil([&] { return (saved = ReadTextFile(path)) == expected; });
    });
    ASSERT_TRUE(seen.opened);
    EXPECT_TRUE(seen.name == seen.nameBefore || seen.name == seen.nameAfter) << Utf8(seen.name);
    // Compared without regard to case, as Windows treats paths.
    EXPECT_EQ(_wcsicmp(seen.folder.c_str(), DocumentsFolder().c_str()), 0)
        << Utf8(seen.folder) << " against " << Utf8(DocumentsFolder());
    EXPECT_EQ(saved, expected);
    // Notepad's UTF-8: the byte-order mark; every line ends in CRLF.
    EXPECT_EQ(saved.rfind("\xEF\xBB\xBF", 0), 0u);
    size_t lineEnds = 0, crlfs = 0;
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i] == '\n') ++lineEnds;
        // Equal counts mean that no line feed stands without its carriage return. The check on i
        // keeps a line feed at the very start from reading before the text.
        if (saved[i] == '\n' && i > 0 && saved[i - 1] == '\r') ++crlfs;
    }
    EXPECT_EQ(crlfs, lineEnds);
    // The summary's line end and one for each line: 30 for the library report's 29 lines.
    EXPECT_EQ(lineEnds, 1 + LibraryReport().lines.size());
}

// Finds the message in an error box without knowing its control ids: an icon is a Static too, but
// its text is not the longest.
std::wstring LongestStaticText(HWND dialog) {
    std::wstring longest;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (_wcsicmp(ClassOf(child).c_str(), L"Static") != 0) continue;
        const std::wstring text = WindowText(child);
        if (text.size() > longest.size()) longest = text;
    }
    return longest;
}

// A file another program holds open cannot be written: the error box says
// why in the system's words, and the report stays open to try again.
TEST(ReportWindow, ASaveThatFailsShowsTheSystemsTextAndKeepsTheWindow) {
    const ScratchFolder folder;
    const std::wstring path = folder.Path() + L"\\열린 파일.txt";
    WriteTextFile(path, "held");
    // A share mode of 0 refuses every other attempt to open the file while this handle lives, so
    // the save fails with a sharing violation.
    ScopedHandle held(
        CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    std::wstring error;
    bool stillOpen = false;
    ShowAndDrive(LibraryReport(), [&](const ReportControls& controls) {
        const DWORD thread = GetWindowThreadProcessId(controls.window, nullptr);
        const SaveDialogSeen seen = SaveThroughTheDialog(controls, path);
        if (!seen.opened) return;
        // The save dialog asks before it replaces the file (yes); then comes
        // the error box over the report window.
        HWND box = nullptr;
        WaitUntil([&] {
            // The question is owned by the save dialog and not by the report window, so a dialog
            // whose owner is some third window is the one to answer.
            const HWND asking = FindDialog(thread, [&](HWND window) {
                const HWND owner = GetWindow(window, GW_OWNER);
                return owner != nullptr && owner != controls.window && window != controls.window;
            });
            if (asking != nullptr) PostMessageW(asking, WM_COMMAND, IDYES, 0);
            // The save dialog and the error box both belong to the report window; only the save
            // dialog has a file name box.
            box = FindDialog(thread, [&](HWND window) {
                return GetWindow(window, GW_OWNER) == controls.window &&
                       FileNameBox(window) == nullptr;
            });
            return box != nullptr;
        });
        if (box != nullptr) {
            // Read before OK is posted, since the text goes with the box.
            error = LongestStaticText(box);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            WaitUntil([&] { return !IsWindow(box); });
        }
        stillOpen = IsWindow(controls.window);
    });
    // ERROR_SHARING_VIOLATION is 32, the number the message must end with.
    EXPECT_EQ(error, Utf8ToWide("파일을 저장할 수 없습니다: " +
                                SystemErrorText(ERROR_SHARING_VIOLATION) + " (오류 코드 32)."));
    EXPECT_TRUE(stillOpen);
    // The exclusive handle would refuse the test's own reading too, so it is closed first.
    held.Close();
    // The failed save must leave the old content whole, neither emptied nor partly overwritten.
    EXPECT_EQ(ReadTextFile(path), "held");
}

LRESULT CALLBACK OwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// A main window of the program's kind, shown and active.
HWND MakeOwner() {
    WNDCLASSW ownerClass = {};
    ownerClass.lpfnWndProc = OwnerProcedure;
    ownerClass.hInstance = GetModuleHandleW(nullptr);
    ownerClass.lpszClassName = L"VelmoraTestOwner";
    RegisterClassW(&ownerClass);
    const HWND owner =
        CreateWindowExW(0, ownerClass.lpszClassName, L"Owner", WS_OVERLAPPEDWINDOW, 100, 100, 336,
                        83, nullptr, nullptr, ownerClass.hInstance, nullptr);
    ShowWindow(owner, SW_SHOW);
    SetForegroundWindow(owner);
    // The test later expects the owner to be active again, so it has to be active before the
    // report opens.
    SetActiveWindow(owner);
    return owner;
}

TEST(ReportWindow, IsModalOverItsOwnerAndHandsItBackAfter) {
    const HWND owner = MakeOwner();
    ASSERT_NE(owner, nullptr);
    bool ownedByIt = false, ownerEnabled = true;
    EXPECT_TRUE(ShowAndDrive(owner, TReportIcon::Error, LibraryReport(),
                             [&](const ReportControls& controls) {
                                 ownedByIt = GetWindow(controls.window, GW_OWNER) == owner;
                                 // Only true to the modal state while the report is up, so it is
                                 // read before the close is posted.
                                 ownerEnabled = IsWindowEnabled(owner);
                                 PostMessageW(controls.close, BM_CLICK, 0, 0);
                             }));
    EXPECT_TRUE(ownedByIt);
    EXPECT_FALSE(ownerEnabled) << "while the report shows";
    EXPECT_TRUE(IsWindowEnabled(owner)) << "after";
    // GetActiveWindow answers for the calling thread; this runs on the test's thread, which made
    // the owner.
    EXPECT_EQ(GetActiveWindow(), owner);
    DestroyWindow(owner);
}

// When the window was closed during the batch, the report comes after it.
TEST(ReportWindow, ShowsWithoutAnOwner) {
    // Starts as a value that is not null, so the check at the end passes only if the driver really
    // read a null owner.
    HWND owner = reinterpret_cast<HWND>(1);
    EXPECT_TRUE(ShowAndDrive(LibraryReport(), [&](const ReportControls& controls) {
        owner = GetWindow(controls.window, GW_OWNER);
        SendMessageW(controls.close, BM_CLICK, 0, 0);
    }));
    EXPECT_EQ(owner, nullptr);
}

// Rectangles that only touch do not overlap: one ending at x = 10 and one starting there share no
// pixel.
bool Overlap(const RECT& a, const RECT& b) {
    RECT common;
    return IntersectRect(&common, &a, &b) != 0;
}

TEST(ReportWindow, ControlsFollowItsSizeDownToALeastSize) {
    ShowAndDrive(LibraryReport(), [&](const ReportControls& controls) {
        const HWND window = controls.window;
        RECT client = {}, outer = {};
        GetClientRect(window, &client);
        GetWindowRect(window, &outer);
        const RECT text = RectIn(controls.text, window);
        const RECT close = RectIn(controls.close, window);

        // SetWindowPos takes the outer size. The frame keeps its width, so the client area should
        // grow by the same 120 and 80.
        SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + 120,
                     outer.bottom - outer.top + 80, SWP_NOMOVE | SWP_NOZORDER);
        RECT larger = {};
        GetClientRect(window, &larger);
        // The differences checked below rest on this growth, so the driver stops here if it did
        // not happen.
        ASSERT_EQ(larger.right, client.right + 120);
        const RECT grownText = RectIn(controls.text, window);
        const RECT movedClose = RectIn(controls.close, window);
        // The text box takes up all the growth, while the close button only moves by it.
        EXPECT_EQ(grownText.right - grownText.left, text.right - text.left + 120);
        EXPECT_EQ(grownText.bottom - grownText.top, text.bottom - text.top + 80);
        EXPECT_EQ(movedClose.left, close.left + 120) << "the buttons keep to the bottom right";
        EXPECT_EQ(movedClose.top, close.top + 80);

        // Asks for far less than the window allows; a client width above 200 then shows that it
        // held to its least size.
        SetWindowPos(window, nullptr, 0, 0, 40, 40, SWP_NOMOVE | SWP_NOZORDER);
        RECT least = {};
        GetClientRect(window, &least);
        EXPECT_GT(least.right, 200);
        const HWND parts[] = {controls.icon, controls.summary, controls.label, controls.text,
                              controls.copy, controls.save,    controls.close};
        for (const HWND part : parts) {
            const RECT rect = RectIn(part, window);
            EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= least.right &&
                        rect.bottom <= least.bottom)
                << Utf8(WindowText(part)) << " within the window";
            // A part squeezed to no height would lie within the window and overlap nothing, so its
            // height is checked on its own.
            EXPECT_GT(rect.bottom - rect.top, 0) << Utf8(WindowText(part));
            for (const HWND other : parts) {
                if (other == part) continue;
                EXPECT_FALSE(Overlap(rect, RectIn(other, window)))
                    << Utf8(WindowText(part)) << " and " << Utf8(WindowText(other));
            }
        }
        // 39 pixels, or three lines at 13 pixels each.
        EXPECT_GE(RectIn(controls.text, window).bottom - RectIn(controls.text, window).top, 3 * 13)
            << "the text box keeps a few lines";
    });
}

}  // namespace
