/*
 * Runs the program as a separate process and works its window from outside with Win32 messages.
 * The constructor starts it and keeps the handles of the form, its button and its bar, which the
 * later calls use; dialogs and message boxes are looked up anew among the process's visible
 * top-level windows. Clicks and commands are posted and their effect is awaited by polling, while
 * values are read with sent messages. A dialog must be found before it can be chosen from,
 * cancelled, read or dismissed.
 */
#include "velmora_under_test.h"

#include <commctrl.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr int kFileNameBoxId = 0x47C;  // cmb13: the file-name box of the open dialog
// The open dialog and a message box both have the class #32770; a control with this id is what
// marks the message box.
constexpr int kMessageBoxTextId = 0xFFFF;

DWORD ProcessOf(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

struct WindowsOfProcess {
    DWORD process;
    std::vector<HWND> found;
};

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

BOOL CALLBACK StopIfWanted(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<DescendantSearch*>(context);
    if (ClassOf(window) != search->className || GetDlgCtrlID(window) != search->id) return TRUE;
    search->found = window;
    return FALSE;
}

HWND FindDescendant(HWND parent, const wchar_t* className, int id) {
    DescendantSearch search{className, id, nullptr};
    // Reaches children of children too, which GetDlgItem does not: the file-name edit lies inside
    // other controls of the dialog.
    EnumChildWindows(parent, StopIfWanted, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    // The condition is checked at least once, even with a limit of 0. The limit does not cut short
    // a condition that itself blocks, such as a message sent to a hung program.
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    while (!condition()) {
        if (GetTickCount64() > end) return false;
        Sleep(5);
    }
    return true;
}

std::wstring WindowText(HWND window) {
    std::wstring text(1024, L'\0');
    // WM_GETTEXT is sent because GetWindowTextW does not fetch a control's text from another
    // process. Text past 1023 characters is cut.
    const LRESULT length =
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

VelmoraUnderTest::VelmoraUnderTest(const std::wstring& programPath) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    // Quoted for folders with spaces, and a string of its own because CreateProcessW may write to
    // it.
    std::wstring commandLine = L"\"" + programPath + L"\"";
    if (!CreateProcessW(programPath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &process_)) {
        throw std::runtime_error("cannot start the program");
    }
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
    RequestClose();
    // A run under way is finished before the program ends, hence the long wait; a program still
    // there after it is killed.
    if (!HasEnded(20000)) TerminateProcess(process_.hProcess, 1);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

int VelmoraUnderTest::BarMax() const {
    return static_cast<int>(SendMessageW(bar_, PBM_GETRANGE, FALSE, 0));
}

int VelmoraUnderTest::BarPosition() const {
    return static_cast<int>(SendMessageW(bar_, PBM_GETPOS, 0, 0));
}

bool VelmoraUnderTest::ButtonEnabled() const { return IsWindowEnabled(button_) != FALSE; }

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
        // The dialog counts as open only once its file-name box exists, since Choose writes to it.
        dialog = FindOwnedDialog([](HWND window) { return FileNameBox(window) != nullptr; });
        return dialog != nullptr;
    });
    return dialog;
}

HWND VelmoraUnderTest::FileNameBox(HWND dialog) {
    return FindDescendant(dialog, L"Edit", kFileNameBoxId);
}

void VelmoraUnderTest::Choose(HWND dialog, const std::wstring& path) {
    // Sent, not posted, so that the path is in the box before OK is handled.
    SendMessageW(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
}

void VelmoraUnderTest::Cancel(HWND dialog) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
}

// Returns when the dialog is gone, not when the run has begun, so whatever the run does has to be
// waited for.
void VelmoraUnderTest::Open(const std::wstring& path) {
    const HWND dialog = OpenDialog();
    if (dialog == nullptr) throw std::runtime_error("no open dialog");
    Choose(dialog, path);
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

MessageBoxSeen VelmoraUnderTest::Read(HWND messageBox) {
    return {WindowText(messageBox), WindowText(GetDlgItem(messageBox, kMessageBoxTextId))};
}

void VelmoraUnderTest::Dismiss(HWND messageBox) {
    PostMessageW(messageBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    WaitUntil([&] { return !IsWindow(messageBox); });
}

int VelmoraUnderTest::CountMessageBoxes() const {
    int count = 0;
    for (HWND window : TopLevelWindowsOf(process_.dwProcessId)) {
        // The owner is not checked, unlike in FindMessageBox, so a box owned by another window
        // counts too.
        if (ClassOf(window) == L"#32770" && GetDlgItem(window, kMessageBoxTextId) != nullptr)
            ++count;
    }
    return count;
}

// Posted, so that the caller goes on at once even while the program is busy with a run.
void VelmoraUnderTest::RequestClose() const { PostMessageW(form_, WM_CLOSE, 0, 0); }

bool VelmoraUnderTest::HasEnded(DWORD timeoutMs) const {
    return WaitForSingleObject(process_.hProcess, timeoutMs) == WAIT_OBJECT_0;
}
