/*
 * Starts a program, times it until its window answers, and closes it at the end. The constructor
 * polls with VisibleWindowOf, which matches class and process, and then with Answers, which checks
 * that the window handles messages. NowMilliseconds gives both ends of the measured time, while
 * the start deadline runs on the tick count. FindOpenDialogOf searches by owner window instead of
 * by process.
 */
#include "window_program.h"

#include <stdexcept>

#include "window/velmora_under_test.h"

namespace {

constexpr DWORD kStartTimeoutMs = 20000;
constexpr DWORD kAnswerTimeoutMs = 5000;

DWORD ProcessOf(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

// The process's visible top-level window of the class, or null.
HWND VisibleWindowOf(DWORD process, const wchar_t* className) {
    // Passing the last window found resumes the search after it, so windows of the same class in
    // other processes are stepped over.
    for (HWND window = FindWindowExW(nullptr, nullptr, className, nullptr); window != nullptr;
         window = FindWindowExW(nullptr, window, className, nullptr)) {
        if (ProcessOf(window) == process && IsWindowVisible(window)) return window;
    }
    return nullptr;
}

bool Answers(HWND window) {
    DWORD_PTR result = 0;
    // WM_NULL asks the window to do nothing, so a nonzero return only says that its thread handled
    // a message within the 5 seconds; the reply in result is not looked at.
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerTimeoutMs, &result) != 0;
}

}  // namespace

double NowMilliseconds() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    // Only differences between two calls mean anything. At 10,000,000 counts a second, 25,000
    // counts are 2.5 ms.
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

PROCESS_MEMORY_COUNTERS MemoryOf(HANDLE process) {
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(process, &memory, sizeof memory);
    return memory;
}

HWND FindOpenDialogOf(HWND owner, DWORD timeoutMs) {
    HWND dialog = nullptr;
    WaitUntil(
        [&] {
            for (HWND window = FindWindowExW(nullptr, nullptr, L"#32770", nullptr);
                 window != nullptr; window = FindWindowExW(nullptr, window, L"#32770", nullptr)) {
                // Every standard dialog box has the class #32770, so the owner and the file-name
                // box tell the open dialog from the others. One whose box does not exist yet
                // counts as not found.
                if (GetWindow(window, GW_OWNER) == owner && IsWindowVisible(window) &&
                    VelmoraUnderTest::FileNameBox(window) != nullptr) {
                    dialog = window;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return dialog;
}

WindowProgram::WindowProgram(const std::wstring& programPath, const wchar_t* windowClass) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    // The quotes keep a path with spaces together as one argument. CreateProcessW may write into
    // its command line, hence a string of its own and not a constant.
    std::wstring commandLine = L"\"" + programPath + L"\"";
    const double start = NowMilliseconds();
    if (!CreateProcessW(programPath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &process_)) {
        throw std::runtime_error("cannot start the program");
    }
    const ULONGLONG end = GetTickCount64() + kStartTimeoutMs;
    // The window is looked up afresh each round, so one that was replaced during the start is not
    // held on to. Answers runs only once a window was found.
    while ((window_ = VisibleWindowOf(process_.dwProcessId, windowClass)) == nullptr ||
           !Answers(window_)) {
        // Checked only after a failed round, and Answers alone can take 5 seconds, so giving up
        // can take about 25 seconds instead of 20.
        if (GetTickCount64() > end) {
            TerminateProcess(process_.hProcess, 1);
            throw std::runtime_error("the program showed no window");
        }
        Sleep(1);
    }
    startMilliseconds_ = NowMilliseconds() - start;
}

WindowProgram::~WindowProgram() {
    // Posted, not sent, so a hung window cannot block here; the wait below then bounds the end at
    // 20 seconds before the process is terminated.
    PostMessageW(window_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.hProcess, 20000) != WAIT_OBJECT_0)
        TerminateProcess(process_.hProcess, 1);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}
