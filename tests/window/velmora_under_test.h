#pragma once

// Starts Velmora.exe and drives it from outside with window messages only, as
// a person would with mouse and keyboard: the same calls work on Windows.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "win32/window_text.h"

// Polls until condition holds or timeoutMs pass; true if it held.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 20000);

// What the screen shows in a rectangle, as 0xRRGGBB values.
std::vector<DWORD> PixelsOnScreen(int left, int top, int width, int height);

enum class BoxIcon { None, Error, Warning, Question, Other };

struct MessageBoxSeen {
    std::wstring caption;
    std::wstring text;
    BoxIcon icon;
};

class VelmoraUnderTest {
public:
    // Starts the program and waits for its window.
    explicit VelmoraUnderTest(const std::wstring& programPath);
    // Starts the program with the arguments on its command line, each quoted
    // as Explorer quotes a path it passes, in the current folder given (the
    // test's own when empty), and waits for its window.
    VelmoraUnderTest(const std::wstring& programPath, const std::vector<std::wstring>& arguments,
                     const std::wstring& currentFolder = L"");
    // Closes the window, as the user would, and waits for the program to end.
    ~VelmoraUnderTest();
    VelmoraUnderTest(const VelmoraUnderTest&) = delete;
    VelmoraUnderTest& operator=(const VelmoraUnderTest&) = delete;

    HWND Form() const { return form_; }
    HWND Button() const { return button_; }
    HWND Bar() const { return bar_; }
    HANDLE Process() const { return process_.hProcess; }
    DWORD ProcessId() const { return process_.dwProcessId; }

    int BarMax() const;
    int BarPosition() const;
    bool ButtonEnabled() const;

    // Clicks "열 기" and waits for the open dialog; null if none came.
    HWND OpenDialog();
    // The dialog's file-name box.
    static HWND FileNameBox(HWND dialog);
    // Types the path into the dialog and presses its OK button.
    static void Choose(HWND dialog, const std::wstring& path);
    static void Cancel(HWND dialog);
    // Opens the dialog and chooses the path.
    void Open(const std::wstring& path);
    // Opens the dialog, goes to the folder and chooses the names in it, as a
    // person does who picks several files with Ctrl.
    void OpenMany(const std::wstring& folder, const std::vector<std::wstring>& names);
    // Drops the files and folders on the window, as Explorer does: the drop's
    // block is made in the program's own memory, where Windows puts it.
    void Drop(const std::vector<std::wstring>& paths);

    // The error box the program shows, if one comes within timeoutMs.
    HWND FindMessageBox(DWORD timeoutMs) const;
    // The program's own report window (a dialog with the report's text box),
    // once it shows, or null after the timeout; its summary and its text.
    HWND FindReportWindow(DWORD timeoutMs) const;
    static std::wstring ReportSummary(HWND reportWindow);
    static std::wstring ReportText(HWND reportWindow);
    static MessageBoxSeen Read(HWND messageBox);
    static void Dismiss(HWND messageBox);
    // Presses one of the box's buttons (IDYES, IDNO, ...).
    static void Answer(HWND messageBox, int button);
    // How many message boxes the program shows now.
    int CountMessageBoxes() const;

    // The question the program asks before it replaces the user's MP3s (a
    // task dialog whose buttons carry the answers), once it shows.
    HWND FindQuestion(DWORD timeoutMs) const;
    // Every text the question shows, its buttons' among them, one a line.
    static std::wstring QuestionTexts(HWND question);
    // The question's button with that text; whether it is the default one.
    static HWND QuestionButton(HWND question, const std::wstring& text);
    static bool IsDefaultButton(HWND button);
    // Presses the button, and waits for the question to go.
    static void Press(HWND question, const std::wstring& buttonText);
    // Esc, as a person presses it.
    static void Escape(HWND question);

    // How many dark pixels the button's face shows: its caption's, once drawn.
    int ButtonInkPixels() const;

    // Asks the program to close and returns at once.
    void RequestClose() const;
    bool HasEnded(DWORD timeoutMs) const;

private:
    HWND FindOwnedDialog(const std::function<bool(HWND)>& isWanted) const;

    PROCESS_INFORMATION process_ = {};
    HWND form_ = nullptr;
    HWND button_ = nullptr;
    HWND bar_ = nullptr;
};
