#pragma once

// A window program started for a figure, watched from outside: when its
// window was shown and answered, its memory, and its end.

#include <windows.h>

#include <psapi.h>

#include <string>

double NowMilliseconds();

PROCESS_MEMORY_COUNTERS MemoryOf(HANDLE process);

// The visible open dialog the window owns, with its file-name box; null if
// none came within timeoutMs.
HWND FindOpenDialogOf(HWND owner, DWORD timeoutMs);

class WindowProgram {
public:
    // Starts the program and returns once its window of the given class is
    // visible and answers a message.
    WindowProgram(const std::wstring& programPath, const wchar_t* windowClass);
    // Closes the window, as the user would, and waits for the program to end.
    ~WindowProgram();
    WindowProgram(const WindowProgram&) = delete;
    WindowProgram& operator=(const WindowProgram&) = delete;

    HWND Window() const { return window_; }
    HANDLE Process() const { return process_.hProcess; }
    // From CreateProcess until the window was visible and answered.
    double StartMilliseconds() const { return startMilliseconds_; }

private:
    PROCESS_INFORMATION process_ = {};
    HWND window_ = nullptr;
    double startMilliseconds_ = 0;
};
