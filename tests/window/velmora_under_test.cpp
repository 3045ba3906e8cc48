/*
 * Starts a program as a separate process and works it from outside, through window messages to its
 * controls and pixels copied off the screen. The constructor launches it and keeps the process
 * handles and the handles of the main window, its button and its progress bar, which the other
 * methods rely on. Dialogs are found anew by listing the process's visible top-level windows, and
 * the handle found is then passed to the methods that read or answer that dialog. Since the
 * program runs on its own, actions are mostly posted and their effect is awaited by polling in
 * WaitUntil. The destructor closes the program, by force if need be.
 */
#include "velmora_under_test.h"

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

// Copies a screen rectangle into a bitmap whose memory can be read directly, one DWORD per pixel,
// row by row from the top left. Width and height must be positive; ScreenPixels sees to that for
// its callers.
std::vector<DWORD> PixelsOnScreen(int left, int top, int width, int height) {
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run top-down; a positive one would store the bottom row
    // first.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel, rows need no padding, so width * height DWORDs cover the whole bitmap.
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, left, top, SRCCOPY);
    // GDI may batch drawing calls, so the copy has to be flushed before the bitmap's memory is
    // read.
    GdiFlush();
    const auto* first = static_cast<const DWORD*>(bits);
    // The pixels are copied out here because the memory behind bits goes away with the bitmap.
    std::vector<DWORD> pixels(first, first + width * height);
    // A bitmap must not be deleted while selected into a device context, so the earlier one is put
    // back first.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

namespace {

constexpr int kFileNameBoxId = 0x47C;  // cmb13: the file-name box of the open dialog
// The id of a message box's text control. It serves both to tell a message box from other dialogs
// and to read its message.
constexpr int kMessageBoxTextId = 0xFFFF;

DWORD ProcessOf(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

struct WindowsOfProcess {
    DWORD process;
    std::vector<HWND> found;
};

// Gathers matching windows for TopLevelWindowsOf. Hidden windows are left out, so every search
// built on it sees a dialog only once it is shown. Returning TRUE keeps the enumeration going.
BOOL CALLBACK AddIfOfProcess(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<WindowsOfProcess*>(context);
    if (ProcessOf(window) == search->process && IsWindowVisible(window))
        search->found.push_back(window);
    return TRUE;
}

std::vector<HWND> TopLevelWindowsOf(DWORD process) {
    WindowsOfProcess search{process, {}};
    EnumWindows(AddIfOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct DescendantSearch {
    const wchar_t* className;
    int id;
    HWND found;
};

// Returning FALSE ends the enumeration, so the first descendant with both the class and the id is
// the one kept.
BOOL CALLBACK StopIfWanted(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<DescendantSearch*>(context);
    if (ClassOf(window) != search->className || GetDlgCtrlID(window) != search->id) return TRUE;
    search->found = window;
    return FALSE;
}

// EnumChildWindows also visits children of children, which GetDlgItem does not. Gives null when
// nothing matches.
HWND FindDescendant(HWND parent, const wchar_t* className, int id) {
    DescendantSearch search{className, id, nullptr};
    EnumChildWindows(parent, StopIfWanted, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The pixels a window shows on the screen, less an inset at each edge.
std::vector<DWORD> ScreenPixels(HWND window, int inset) {
    // The pixels come from the screen and not from the window itself, so anything covering the
    // window is read in its place. With an inset of 4, a 75 by 23 window yields 67 by 15 pixels;
    // if the inset leaves nothing, the result is empty.
    RECT area;
    GetWindowRect(window, &area);
    InflateRect(&area, -inset, -inset);
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return {};
    return PixelsOnScreen(area.left, area.top, width, height);
}

// The bitmap's pixels are laid out as 0x00RRGGBB: 0x00C81E0A gives red 200, green 30 and blue 10.
int Red(DWORD pixel) { return (pixel >> 16) & 0xFF; }
int Green(DWORD pixel) { return (pixel >> 8) & 0xFF; }
int Blue(DWORD pixel) { return pixel & 0xFF; }

// Looks at direct children only, and the style's type bits separate an icon control from a text
// control of the same class. Null when there is none.
HWND IconControlOf(HWND messageBox) {
    HWND icon = nullptr;
    for (HWND child = GetWindow(messageBox, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == L"Static" &&
            (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            icon = child;
    }
    return icon;
}

// The system's icons are told apart by their colours, as a person does: the
// error icon is red, the warning icon yellow, the question icon blue. (Icon
// handles cannot be compared across processes under Wine.)
BoxIcon IconOf(HWND messageBox) {
    const HWND control = IconControlOf(messageBox);
    if (control == nullptr || !IsWindowVisible(control)) return BoxIcon::None;
    // The ranges do not overlap, so a pixel adds to one count at most: (200, 30, 30) is red, (220,
    // 180, 40) yellow, (30, 100, 200) blue. Whites, greys and blacks add to none.
    int red = 0, yellow = 0, blue = 0;
    for (DWORD pixel : ScreenPixels(control, 0)) {
        const int r = Red(pixel), g = Green(pixel), b = Blue(pixel);
        if (r > 150 && g < 90 && b < 90) ++red;
        if (r > 170 && g > 140 && b < 100) ++yellow;
        if (b > 150 && r < 100 && g < 160) ++blue;
    }
    const int most = std::max({red, yellow, blue});
    // Fewer than ten coloured pixels are too few to judge by, as when the icon is not drawn yet.
    // Read takes Other as a reason to look again.
    if (most < 10) return BoxIcon::Other;
    if (most == red) return BoxIcon::Error;
    if (most == yellow) return BoxIcon::Warning;
    return BoxIcon::Question;
}

// The argument in quotes as CommandLineToArgvW reads it back: the
// backslashes before a quote, or before the closing one, doubled.
std::wstring Quoted(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
        } else {
            // The backslashes counted are already in the output, so adding as many again doubles
            // them, and one more escapes the quote. One backslash and a quote thus become three
            // backslashes and a quote. Backslashes before other characters stay single.
            if (c == L'"') quoted.append(backslashes + 1, L'\\');
            backslashes = 0;
        }
        quoted += c;
    }
    quoted.append(backslashes, L'\\');
    return quoted + L"\"";
}

}  // namespace

// Polls the condition about every 5 ms on the calling thread. It is tested before the clock, so it
// runs at least once even with a timeout of 0. Callers often let the condition store what it found
// in a captured variable, which then holds the result of the last try.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    while (!condition()) {
        if (GetTickCount64() > end) return false;
        Sleep(5);
    }
    return true;
}

VelmoraUnderTest::VelmoraUnderTest(const std::wstring& programPath)
    : VelmoraUnderTest(programPath, {}) {}

VelmoraUnderTest::VelmoraUnderTest(const std::wstring& programPath,
                                   const std::vector<std::wstring>& arguments,
                                   const std::wstring& currentFolder) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    // The program's path leads the command line, since by convention the first argument is the
    // program itself. CreateProcessW may write to this buffer, so it has to be a modifiable
    // string.
    std::wstring commandLine = L"\"" + programPath + L"\"";
    for (const std::wstring& argument : arguments) commandLine += L" " + Quoted(argument);
    if (!CreateProcessW(programPath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, currentFolder.empty() ? nullptr : currentFolder.c_str(), &startup,
                        &process_)) {
        throw std::runtime_error("cannot start the program");
    }
    // An idle process need not have shown its window yet, so the form is still polled for below.
    WaitForInputIdle(process_.hProcess, 10000);
    WaitUntil([&] {
        for (HWND window : TopLevelWindowsOf(process_.dwProcessId)) {
            if (ClassOf(window) == L"VelmoraForm") form_ = window;
        }
        return form_ != nullptr;
    });
    if (form_ == nullptr) throw std::runtime_error("the program showed no window");
    button_ = FindWindowExW(form_, nullptr, L"Button", nullptr);
    bar_ = FindWindowExW(form_, nullptr, PROGRESS_CLASSW, nullptr);
}

VelmoraUnderTest::~VelmoraUnderTest() {
    // Closing is asked for first so the program can shut down by itself; it is ended with exit
    // code 1 only if still running after 20 seconds. The handles are closed last because the wait
    // and the termination need them.
    RequestClose();
    if (!HasEnded(20000)) TerminateProcess(process_.hProcess, 1);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

int VelmoraUnderTest::BarMax() const {
    // With FALSE the message returns the upper limit of the range. The null last argument matters
    // too: a pointer from this process would mean nothing in the other one.
    return static_cast<int>(SendMessageW(bar_, PBM_GETRANGE, FALSE, 0));
}

int VelmoraUnderTest::BarPosition() const {
    return static_cast<int>(SendMessageW(bar_, PBM_GETPOS, 0, 0));
}

bool VelmoraUnderTest::ButtonEnabled() const { return IsWindowEnabled(button_) != FALSE; }

// Finds the first visible window of the standard dialog class that the main form owns and that
// passes the caller's test. It looks once without waiting; callers that need to wait wrap it in
// WaitUntil.
HWND VelmoraUnderTest::FindOwnedDialog(const std::function<bool(HWND)>& isWanted) const {
    for (HWND window : TopLevelWindowsOf(process_.dwProcessId)) {
        if (ClassOf(window) == L"#32770" && GetWindow(window, GW_OWNER) == form_ &&
            isWanted(window)) {
            return window;
        }
    }
    return nullptr;
}

HWND VelmoraUnderTest::OpenDialog() {
    // Posted: the click handler does not return while the dialog is open.
    PostMessageW(button_, BM_CLICK, 0, 0);
    HWND dialog = nullptr;
    WaitUntil([&] {
        dialog = FindOwnedDialog([](HWND window) { return FileNameBox(window) != nullptr; });
        return dialog != nullptr;
    });
    return dialog;
}

HWND VelmoraUnderTest::FileNameBox(HWND dialog) {
    return FindDescendant(dialog, L"Edit", kFileNameBoxId);
}

void VelmoraUnderTest::Choose(HWND dialog, const std::wstring& path) {
    // Sent, not posted, so the name is in the box before OK is handled. The system carries
    // WM_SETTEXT's string over to the other process.
    SendMessageW(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    // A closing dialog may be hidden before it is destroyed, so either state counts as done.
    WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
}

void VelmoraUnderTest::Cancel(HWND dialog) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
}

void VelmoraUnderTest::Open(const std::wstring& path) {
    const HWND dialog = OpenDialog();
    if (dialog == nullptr) throw std::runtime_error("no open dialog");
    Choose(dialog, path);
}

void VelmoraUnderTest::OpenMany(const std::wstring& folder,
                                const std::vector<std::wstring>& names) {
    const HWND dialog = OpenDialog();
    if (dialog == nullptr) throw std::runtime_error("no open dialog");
    // A folder typed in the name box takes the dialog there.
    SendMessageW(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    // The dialog stays open while it changes folder, so there is no closing to wait for as in
    // Choose.
    Sleep(500);
    std::wstring quoted;
    // Each name gets its own quotes, which is how the dialog takes several files: a.txt and b.txt
    // become "a.txt" "b.txt".
    for (const std::wstring& name : names) quoted += L"\"" + name + L"\" ";
    Choose(dialog, quoted);
}

// Builds the block a file drop carries: a DROPFILES header, the paths each ending in a null, then
// one more null to end the list. For the single path C:\a that is 20 + 10 + 2 = 32 bytes.
void VelmoraUnderTest::Drop(const std::vector<std::wstring>& paths) {
    std::vector<char> block(sizeof(DROPFILES));
    for (const std::wstring& path : paths) {
        const auto* bytes = reinterpret_cast<const char*>(path.c_str());
        block.insert(block.end(), bytes, bytes + (path.size() + 1) * sizeof(wchar_t));
    }
    block.resize(block.size() + sizeof(wchar_t), '\0');
    // Taken only after the last resize, since growing the vector may move its memory.
    auto* header = reinterpret_cast<DROPFILES*>(block.data());
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process_.dwProcessId);
    // The message passes only a pointer, which the program reads in its own address space, so the
    // block has to be placed there. Closing the process handle afterwards leaves that memory in
    // place.
    void* remote =
        VirtualAllocEx(process, nullptr, block.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    WriteProcessMemory(process, remote, block.data(), block.size(), nullptr);
    CloseHandle(process);
    PostMessageW(form_, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0);
}

HWND VelmoraUnderTest::FindMessageBox(DWORD timeoutMs) const {
    HWND box = nullptr;
    WaitUntil(
        [&] {
            box = FindOwnedDialog(
                [](HWND window) { return GetDlgItem(window, kMessageBoxTextId) != nullptr; });
            return box != nullptr;
        },
        timeoutMs);
    return box;
}

// The report window's controls, as its dialog numbers them.
constexpr int kReportSummaryId = 101;
constexpr int kReportTextId = 103;

HWND VelmoraUnderTest::FindReportWindow(DWORD timeoutMs) const {
    HWND report = nullptr;
    WaitUntil(
        [&] {
            report = FindOwnedDialog(
                [](HWND window) { return GetDlgItem(window, kReportTextId) != nullptr; });
            return report != nullptr;
        },
        timeoutMs);
    return report;
}

std::wstring VelmoraUnderTest::ReportSummary(HWND reportWindow) {
    return WindowText(GetDlgItem(reportWindow, kReportSummaryId));
}

std::wstring VelmoraUnderTest::ReportText(HWND reportWindow) {
    return WindowText(GetDlgItem(reportWindow, kReportTextId));
}

// Tries again until a known icon colour is seen. A box without an icon therefore takes the full 10
// seconds and comes back as None.
MessageBoxSeen VelmoraUnderTest::Read(HWND messageBox) {
    // The icon is read off the screen, once the box has drawn it (which,
    // while other tests convert beside it, may take some seconds).
    BoxIcon icon = BoxIcon::None;
    WaitUntil(
        [&] {
            icon = IconOf(messageBox);
            return icon != BoxIcon::None && icon != BoxIcon::Other;
        },
        10000);
    return {WindowText(messageBox), WindowText(GetDlgItem(messageBox, kMessageBoxTextId)), icon};
}

// The button is given by its command id, such as IDYES. Returns once the box is destroyed or the
// wait runs out.
void VelmoraUnderTest::Answer(HWND messageBox, int button) {
    PostMessageW(messageBox, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(messageBox, button)));
    WaitUntil([&] { return !IsWindow(messageBox); });
}

int VelmoraUnderTest::ButtonInkPixels() const {
    // Dark text on the light face of a button, whatever the visual style.
    int ink = 0;
    // The inset of 4 keeps the button's border out of the count. The limit is on the sum of the
    // channels: a grey of 99 each gives 297 and counts as ink, one of 100 gives 300 and does not.
    for (DWORD pixel : ScreenPixels(button_, 4)) {
        if (Red(pixel) + Green(pixel) + Blue(pixel) < 300) ++ink;
    }
    return ink;
}

void VelmoraUnderTest::Dismiss(HWND messageBox) {
    PostMessageW(messageBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    WaitUntil([&] { return !IsWindow(messageBox); });
}

// Counts what is visible at this moment, without waiting. Unlike FindMessageBox it does not ask
// who owns the box, so boxes not owned by the main form count too.
int VelmoraUnderTest::CountMessageBoxes() const {
    int count = 0;
    for (HWND window : TopLevelWindowsOf(process_.dwProcessId)) {
        if (ClassOf(window) == L"#32770" && GetDlgItem(window, kMessageBoxTextId) != nullptr)
            ++count;
    }
    return count;
}

namespace {

BOOL CALLBACK AddDescendant(HWND child, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

std::vector<HWND> DescendantsOf(HWND window) {
    std::vector<HWND> found;
    EnumChildWindows(window, AddDescendant, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

// A question is known by having a button with exactly this caption, so a change of the program's
// wording must be followed here. Null on timeout.
HWND VelmoraUnderTest::FindQuestion(DWORD timeoutMs) const {
    HWND question = nullptr;
    WaitUntil(
        [&] {
            question = FindOwnedDialog(
                [](HWND window) { return QuestionButton(window, L"건너뛰기") != nullptr; });
            return question != nullptr;
        },
        timeoutMs);
    return question;
}

// Joins the text of all descendants that have any, button captions included, each followed by a
// line break.
std::wstring VelmoraUnderTest::QuestionTexts(HWND question) {
    std::wstring texts;
    for (HWND child : DescendantsOf(question)) {
        const std::wstring text = WindowText(child);
        if (!text.empty()) texts += text + L"\n";
    }
    return texts;
}

HWND VelmoraUnderTest::QuestionButton(HWND question, const std::wstring& text) {
    for (HWND child : DescendantsOf(question)) {
        if (ClassOf(child) == L"Button" && WindowText(child) == text) return child;
    }
    return nullptr;
}

bool VelmoraUnderTest::IsDefaultButton(HWND button) {
    // The low four bits of a button's style hold its type; the rest are separate flags and must be
    // masked off before comparing.
    return (GetWindowLongW(button, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
}

// Expects a caption that QuestionButton can find in this dialog, matched in full.
void VelmoraUnderTest::Press(HWND question, const std::wstring& buttonText) {
    // What a click on the button tells its dialog.
    const HWND button = QuestionButton(question, buttonText);
    PostMessageW(question, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    WaitUntil([&] { return !IsWindow(question); });
}

// Sends IDCANCEL, the command a dialog receives when the Esc key is pressed, so no cancel button
// has to be looked up.
void VelmoraUnderTest::Escape(HWND question) {
    PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    WaitUntil([&] { return !IsWindow(question); });
}

// Only posts the request and returns at once; HasEnded tells whether the program has gone.
void VelmoraUnderTest::RequestClose() const { PostMessageW(form_, WM_CLOSE, 0, 0); }

bool VelmoraUnderTest::HasEnded(DWORD timeoutMs) const {
    // A timeout of 0 just checks the present state. Running out of time gives false.
    return WaitForSingleObject(process_.hProcess, timeoutMs) == WAIT_OBJECT_0;
}
