/*
 * Builds a resizable modal dialog from an empty template, makes its controls in code and lays them
 * out again as its size changes. ShowReportWindow runs ShowModal on a temporary ReportWindow,
 * which reaches DialogProcedure through WM_INITDIALOG; later messages find it in the window's user
 * slot and go on to HandleMessage. Initialize makes the controls first, then PlaceFirst measures
 * the texts, fixes the least size and positions the window, and Arrange places the controls.
 * Exceptions stop at DialogProcedure: one during WM_INITDIALOG is carried back to ShowModal, later
 * ones become an error box.
 */
#include "t_report_window.h"

#include <shlobj.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "clipboard_text.h"
#include "gdi_objects.h"
#include "report_text.h"
#include "report_window_layout.h"
#include "t_application.h"
#include "t_save_dialog.h"
#include "text_encoding.h"
#include "text_file.h"
#include "text_fonts.h"
#include "win32_error.h"

namespace {

enum ControlId : int {
    kIconId = 100,
    kSummaryId,
    kLabelId,
    kTextId,
    kCopyId,
    kSaveId,
    kCloseId = IDCANCEL,  // what Esc and the caption's close box send
};

// A dialog template without controls: the window makes its own once it
// exists, in pixels of the screen rather than in units of the dialog's font.
struct alignas(4) EmptyDialogTemplate {
    // The three zero words after the header mean no menu, the standard dialog class and an empty
    // title. The header is 18 bytes, so they follow it without a gap, and the system wants the
    // whole aligned to four bytes.
    DLGTEMPLATE header;
    WORD menu;
    WORD windowClass;
    WORD title;
};

// Sizeable, without DS_MODALFRAME, which would take the caption's icon away.
constexpr DWORD kWindowStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;

LPCWSTR SystemIconName(TReportIcon icon) {
    switch (icon) {
        case TReportIcon::Information:
            return IDI_INFORMATION;
        case TReportIcon::Warning:
            return IDI_WARNING;
        case TReportIcon::Error:
            break;
    }
    return IDI_ERROR;
}

// The sound a message box of the same icon makes.
UINT SoundOf(TReportIcon icon) {
    switch (icon) {
        case TReportIcon::Information:
            return MB_ICONINFORMATION;
        case TReportIcon::Warning:
            return MB_ICONWARNING;
        case TReportIcon::Error:
            break;
    }
    return MB_ICONERROR;
}

std::wstring DocumentsFolder() {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path))) folder = path;
    // Freed on failure as well, as the call requires; the empty folder then returned leaves the
    // choice to the save dialog.
    CoTaskMemFree(path);
    return folder;
}

std::wstring DefaultFileName() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return ReportFileName(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute);
}

// A font selected into the screen's device context, for measuring text.
class Measure {
public:
    explicit Measure(HFONT font) : previous_(SelectObject(screen_.Get(), font)) {}
    ~Measure() { SelectObject(screen_.Get(), previous_); }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    int LineHeight() const {
        TEXTMETRICW metrics = {};
        GetTextMetricsW(screen_.Get(), &metrics);
        return metrics.tmHeight;
    }
    int Width(const std::wstring& text) const {
        SIZE size = {};
        GetTextExtentPoint32W(screen_.Get(), text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    // The height of the text broken into lines of the given width.
    int WrappedHeight(const std::wstring& text, int width) const {
        // DT_CALCRECT draws nothing and moves the bottom edge to fit the text, so with a top of 0
        // the bottom is the height. DT_NOPREFIX measures an ampersand as a character, as the
        // summary's SS_NOPREFIX control shows it.
        RECT bounds = {0, 0, width, 0};
        DrawTextW(screen_.Get(), text.c_str(), static_cast<int>(text.size()), &bounds,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        return bounds.bottom;
    }

private:
    // Must stay above previous_, whose initializer selects the font into it; it is also released
    // last, after the destructor has put the old font back.
    ScreenDC screen_;
    HGDIOBJ previous_;
};

class ReportWindow {
public:
    ReportWindow(const std::wstring& caption, TReportIcon icon, const std::string& summary,
                 const std::vector<std::string>& lines, HICON programIcon);
    ReportWindow(const ReportWindow&) = delete;
    ReportWindow& operator=(const ReportWindow&) = delete;

    void ShowModal(HWND owner);

private:
    static INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Initialize();
    HWND AddControl(int id, const wchar_t* windowClass, const wchar_t* text, DWORD style,
                    DWORD extendedStyle = 0);
    int Scale(int layoutPixels) const;
    int ButtonWidth(const wchar_t* caption) const;
    SIZE WindowSizeFor(int clientWidth, int clientHeight) const;
    void PlaceFirst();
    void Arrange(int clientWidth, int clientHeight);
    void Copy();
    void Save();
    void ShowCurrentError() noexcept;

    const std::wstring caption_;
    const TReportIcon icon_;
    const std::wstring summary_;
    const std::wstring body_;  // as the text box shows it
    const std::wstring text_;  // as copied and saved
    const HICON programIcon_;
    // Must stay above fonts_: members are initialized in the order of declaration, and the font
    // height given to fonts_ goes through Scale, which reads this.
    const int pixelsPerInch_;
    TextFonts fonts_;
    HFONT font_ = nullptr;
    HWND owner_ = nullptr;
    HWND handle_ = nullptr;
    // Outer size, frame included; zero until PlaceFirst works it out.
    SIZE minimumWindow_ = {};
    std::exception_ptr startFailure_;
};

ReportWindow::ReportWindow(const std::wstring& caption, TReportIcon icon,
                           const std::string& summary, const std::vector<std::string>& lines,
                           HICON programIcon)
    : caption_(caption),
      icon_(icon),
      summary_(WithCrLf(summary)),
      body_(ReportBody(lines)),
      text_(ReportText(summary, lines)),
      programIcon_(programIcon),
      pixelsPerInch_(GetDeviceCaps(ScreenDC().Get(), LOGPIXELSY)),
      fonts_(kReportWindowLayout, Scale(kReportWindowLayout.fontHeight)) {
    // One font for every control, chosen for the window's own Korean texts;
    // the report is in the same language, the file names in it in any.
    const std::wstring ownTexts = std::wstring(kReportTextLabel) + kReportCopyCaption +
                                  kReportSaveCaption + kReportCloseCaption;
    font_ = fonts_.For(ownTexts.c_str());
}

int ReportWindow::Scale(int layoutPixels) const {
    // Rounds to the nearest pixel: from a layout at 96 pixels per inch to a screen at 144, 10
    // becomes 15.
    return MulDiv(layoutPixels, pixelsPerInch_, kReportWindowLayout.pixelsPerInch);
}

void ReportWindow::ShowModal(HWND owner) {
    owner_ = owner;
    EmptyDialogTemplate dialog = {};
    dialog.header.style = kWindowStyle;
    const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialog.header, owner,
                                                   DialogProcedure, reinterpret_cast<LPARAM>(this));
    const DWORD error = GetLastError();
    // Comes first because a failed start also ends the dialog with -1, and the test below would
    // replace its error with a general one. A normal close returns kCloseId, which is IDCANCEL
    // (2), so 0 and -1 are left to mean failure.
    if (startFailure_) std::rethrow_exception(startFailure_);
    if (result == -1 || result == 0) throw Win32Error("보고서 창을 만들 수 없습니다", error);
}

INT_PTR CALLBACK ReportWindow::DialogProcedure(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Kept in the window so that later messages, whose lParam means something else, can find
        // the object. handle_ is set here because Initialize needs it before
        // DialogBoxIndirectParamW returns.
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        reinterpret_cast<ReportWindow*>(lParam)->handle_ = window;
    }
    auto* self = reinterpret_cast<ReportWindow*>(GetWindowLongPtrW(window, DWLP_USER));
    // Some messages come before WM_INITDIALOG, while the slot is still zero; they get the default
    // handling.
    if (self == nullptr) return FALSE;
    // Nothing may unwind through the system's code that called us.
    try {
        return self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        if (message == WM_INITDIALOG) {
            // The window could not be made whole: ShowModal raises the error.
            self->startFailure_ = std::current_exception();
            EndDialog(window, -1);
        } else {
            self->ShowCurrentError();
        }
        return TRUE;
    }
}

INT_PTR ReportWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            Initialize();
            return FALSE;  // the focus is set
        case WM_GETMINMAXINFO:
            // Also asked while the window is made, before it knows its least size.
            if (minimumWindow_.cx > 0) {
                auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
                limits->ptMinTrackSize = {minimumWindow_.cx, minimumWindow_.cy};
            }
            return TRUE;
        case WM_SIZE:
            Arrange(LOWORD(lParam), HIWORD(lParam));
            return TRUE;
        case WM_COMMAND:
            // BN_CLICKED is 0, which is also the high word when Esc sends IDCANCEL, so Esc reaches
            // kCloseId by the same path as the button. Notifications of the text box with other
            // codes stop here.
            if (HIWORD(wParam) != BN_CLICKED) return FALSE;
            switch (LOWORD(wParam)) {
                case kCloseId:
                    EndDialog(handle_, kCloseId);
                    return TRUE;
                case kCopyId:
                    Copy();
                    return TRUE;
                case kSaveId:
                    Save();
                    return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

HWND ReportWindow::AddControl(int id, const wchar_t* windowClass, const wchar_t* text, DWORD style,
                              DWORD extendedStyle) {
    // Made with no size or place; Arrange sets both, finding the control by its id, which a child
    // window takes in the menu argument.
    const HWND control = CreateWindowExW(
        extendedStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, handle_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (control == nullptr) throw Win32Error("컨트롤을 만들 수 없습니다", GetLastError());
    // A new control starts with the system font. It does not take ownership of this one, so font_
    // has to stay valid while the window is open.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
}

// The controls in tab order, which is the order they are made in. The label
// comes right before the text box: a screen reader names the box by it.
void ReportWindow::Initialize() {
    SetWindowTextW(handle_, caption_.c_str());
    if (programIcon_ != nullptr) {
        SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(programIcon_));
        SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(programIcon_));
    }
    const HWND icon = AddControl(kIconId, L"STATIC", nullptr, SS_ICON);
    SendMessageW(icon, STM_SETICON,
                 reinterpret_cast<WPARAM>(LoadIconW(nullptr, SystemIconName(icon_))), 0);
    AddControl(kSummaryId, L"STATIC", summary_.c_str(), SS_LEFT | SS_NOPREFIX);
    AddControl(kLabelId, L"STATIC", kReportTextLabel, SS_LEFT);
    const HWND text = AddControl(kTextId, L"EDIT", nullptr,
                                 WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                                     ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
                                 WS_EX_CLIENTEDGE);
    SendMessageW(text, EM_SETLIMITTEXT, 0, 0);  // no limit: a report of every file
    SetWindowTextW(text, body_.c_str());
    AddControl(kCopyId, L"BUTTON", kReportCopyCaption, WS_TABSTOP | BS_PUSHBUTTON);
    AddControl(kSaveId, L"BUTTON", kReportSaveCaption, WS_TABSTOP | BS_PUSHBUTTON);
    const HWND close =
        AddControl(kCloseId, L"BUTTON", kReportCloseCaption, WS_TABSTOP | BS_DEFPUSHBUTTON);
    // BS_DEFPUSHBUTTON gives the button its look; this tells the dialog which button Enter
    // presses.
    SendMessageW(handle_, DM_SETDEFID, kCloseId, 0);

    // Needs the controls to exist, since Arrange looks them up by id.
    PlaceFirst();
    // With the FALSE that HandleMessage returns, this keeps the system from giving the focus to
    // the first tab stop, the text box.
    SetFocus(close);
    MessageBeep(SoundOf(icon_));
}

int ReportWindow::ButtonWidth(const wchar_t* caption) const {
    const Measure measure(font_);
    return std::max(Scale(kReportButtonWidth),
                    measure.Width(caption) + Scale(kReportButtonPadding));
}

SIZE ReportWindow::WindowSizeFor(int clientWidth, int clientHeight) const {
    RECT bounds = {0, 0, clientWidth, clientHeight};
    // Moves the left and top edges below zero, so the outer size is the difference between
    // opposite edges.
    AdjustWindowRectEx(&bounds, static_cast<DWORD>(GetWindowLongPtrW(handle_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(handle_, GWL_EXSTYLE)));
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

// The first size holds the longest line and every line, within a share of
// the work area of the owner's screen; the window opens centred over its
// owner, or on that screen.
void ReportWindow::PlaceFirst() {
    const Measure measure(font_);
    const int lineHeight = measure.LineHeight();
    int longestLine = measure.Width(summary_) + GetSystemMetrics(SM_CXICON) + Scale(kReportIconGap);
    int lineCount = 0;
    // The bound includes body_.size(), so an empty body or an empty last line still counts as a
    // line. For two one-letter lines joined by CRLF (4 characters), start goes 0, 3, 6 and
    // lineCount ends at 2.
    for (size_t start = 0; start <= body_.size(); ++lineCount) {
        size_t end = body_.find(L"\r\n", start);
        if (end == std::wstring::npos) end = body_.size();
        longestLine = std::max(longestLine, measure.Width(body_.substr(start, end - start)));
        start = end + 2;
    }
    const int margin = Scale(kReportMargin);
    const int boxFrame =
        2 * GetSystemMetrics(SM_CXEDGE) + Scale(8);  // edges and the edit's margins
    const int buttons = ButtonWidth(kReportCopyCaption) + ButtonWidth(kReportSaveCaption) +
                        ButtonWidth(kReportCloseCaption) + 2 * Scale(kReportButtonGap);
    // The client height without the text box, from the same margins, gaps and rows that Arrange
    // uses; change both together. The head counts as one icon high, and a taller summary takes the
    // difference from the text box.
    const int fixedHeight = 2 * margin + GetSystemMetrics(SM_CYICON) +
                            2 * Scale(kReportSectionGap) + lineHeight + Scale(kReportLabelGap) +
                            Scale(kReportButtonHeight);

    const int leastWidth = std::max(Scale(kReportWindowLayout.bounds.width), buttons + 2 * margin);
    const int leastHeight =
        std::max(Scale(kReportWindowLayout.bounds.height), fixedHeight + 3 * lineHeight + boxFrame);
    // Set before SetWindowPos, so that the WM_GETMINMAXINFO it causes already gets the limit. That
    // limit is on the outer size, hence the conversion.
    minimumWindow_ = WindowSizeFor(leastWidth, leastHeight);

    const HWND onScreenOf = owner_ != nullptr ? owner_ : handle_;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(onScreenOf, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    const int workWidth = work.right - work.left;
    const int workHeight = work.bottom - work.top;

    const int wantedWidth = longestLine + GetSystemMetrics(SM_CXVSCROLL) + boxFrame + 2 * margin;
    const int wantedHeight =
        fixedHeight + lineCount * lineHeight + GetSystemMetrics(SM_CYHSCROLL) + boxFrame;
    SIZE size =
        WindowSizeFor(std::max(leastWidth, wantedWidth), std::max(leastHeight, wantedHeight));
    // The minimum is applied last and so wins over the share of the work area: with a cap of 700
    // and a minimum of 800, the width is 800.
    size.cx = std::max(minimumWindow_.cx,
                       std::min<LONG>(size.cx, MulDiv(workWidth, kReportMaxWidthPercent, 100)));
    size.cy = std::max(minimumWindow_.cy,
                       std::min<LONG>(size.cy, MulDiv(workHeight, kReportMaxHeightPercent, 100)));

    // A hidden or minimized owner has no useful place on the screen, so the window is then centred
    // in the work area.
    RECT around = work;
    if (owner_ != nullptr && IsWindowVisible(owner_) && !IsIconic(owner_))
        GetWindowRect(owner_, &around);
    int left = (around.left + around.right - size.cx) / 2;
    int top = (around.top + around.bottom - size.cy) / 2;
    // Keeps the window within the work area, and its left and top edges in view when it is larger
    // than that. With a work area from 0 to 1920, an owner from 1500 to 1900 and a width of 800,
    // the centred left is 1300 and becomes 1120.
    left = std::max<int>(work.left, std::min<int>(left, work.right - size.cx));
    top = std::max<int>(work.top, std::min<int>(top, work.bottom - size.cy));
    SetWindowPos(handle_, nullptr, left, top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client = {};
    GetClientRect(handle_, &client);
    // SetWindowPos sends WM_SIZE when the size changes; this call also covers the case where it
    // does not.
    Arrange(client.right, client.bottom);
}

// Icon and summary on top, the buttons at the bottom right; the text box
// takes what lies between.
void ReportWindow::Arrange(int clientWidth, int clientHeight) {
    const auto place = [this](int id, int left, int top, int width, int height) {
        MoveWindow(GetDlgItem(handle_, id), left, top, std::max(width, 0), std::max(height, 0),
                   TRUE);
    };
    const Measure measure(font_);
    const int margin = Scale(kReportMargin);
    const int iconSize = GetSystemMetrics(SM_CXICON);
    const int lineHeight = measure.LineHeight();

    place(kIconId, margin, margin, iconSize, GetSystemMetrics(SM_CYICON));
    const int summaryLeft = margin + iconSize + Scale(kReportIconGap);
    const int summaryWidth = clientWidth - summaryLeft - margin;
    // Measured anew at each size, as a narrower window can break the summary into more lines.
    const int summaryHeight = measure.WrappedHeight(summary_, std::max(summaryWidth, 1));
    const int headHeight = std::max(GetSystemMetrics(SM_CYICON), summaryHeight);
    place(kSummaryId, summaryLeft, margin + (headHeight - summaryHeight) / 2, summaryWidth,
          summaryHeight);

    const int labelTop = margin + headHeight + Scale(kReportSectionGap);
    place(kLabelId, margin, labelTop, clientWidth - 2 * margin, lineHeight);

    const int buttonHeight = Scale(kReportButtonHeight);
    const int buttonTop = clientHeight - margin - buttonHeight;
    int right = clientWidth - margin;
    // Placed from the right edge leftwards, so the list runs against the tab order. With a client
    // width of 500, a margin of 10, buttons 90 wide and gaps of 8, they start at 400, 302 and 204.
    for (const auto& [id, caption] : {std::pair{int{kCloseId}, kReportCloseCaption},
                                      std::pair{int{kSaveId}, kReportSaveCaption},
                                      std::pair{int{kCopyId}, kReportCopyCaption}}) {
        const int width = ButtonWidth(caption);
        place(id, right - width, buttonTop, width, buttonHeight);
        right -= width + Scale(kReportButtonGap);
    }

    const int textTop = labelTop + lineHeight + Scale(kReportLabelGap);
    place(kTextId, margin, textTop, clientWidth - 2 * margin,
          buttonTop - Scale(kReportSectionGap) - textTop);
}

// An exception from here or from Save goes up to DialogProcedure, which shows it and leaves the
// window open.
void ReportWindow::Copy() { CopyToClipboard(handle_, text_); }

void ReportWindow::Save() {
    TSaveDialog dialog;
    dialog.Filter = kReportFileFilter;
    dialog.DefaultExt = kReportFileExt;
    dialog.InitialDir = DocumentsFolder();
    dialog.FileName = DefaultFileName();
    // Cancelling is no error: nothing is written.
    if (!dialog.Execute(handle_)) return;
    WriteUtf8TextFile(dialog.FileName, WideToUtf8(text_));
}

// The error being handled, in an error box over the window, as the
// application shows one over the main window.
void ReportWindow::ShowCurrentError() noexcept {
    std::string message;
    try {
        // Rethrows the exception being handled to learn its type, so the method must be called
        // from within a catch block; elsewhere this would end the program.
        throw;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "Unknown error";
    }
    MessageBoxW(handle_, TApplication::ErrorBoxText(message).c_str(), caption_.c_str(),
                MB_OK | MB_ICONERROR);
}

}  // namespace

void ShowReportWindow(HWND owner, const std::wstring& caption, TReportIcon icon,
                      const std::string& summary, const std::vector<std::string>& lines,
                      HICON programIcon) {
    // The temporary lives until ShowModal returns, which is after the dialog has closed, so the
    // pointer kept in the window stays valid throughout.
    ReportWindow(caption, icon, summary, lines, programIcon).ShowModal(owner);
}
