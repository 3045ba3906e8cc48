// Shows the report window as the end of a library run shows it, with a
// report from a file (UTF-8: the summary line, then the report's lines), and
// prints the window's place on the screen ("left top width height") once it
// shows, for a screenshot. Ends when the window is closed.
//   report_window_sample <report file>

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "t_report_window.h"
#include "text_encoding.h"

namespace {

BOOL CALLBACK StopAtShown(HWND window, LPARAM found) {
    if (!IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

void PrintPlaceOnceShown(DWORD thread) {
    for (int i = 0; i < 1000; ++i) {
        HWND window = nullptr;
        EnumThreadWindows(thread, StopAtShown, reinterpret_cast<LPARAM>(&window));
        if (window != nullptr) {
            Sleep(500);  // drawn
            RECT place = {};
            GetWindowRect(window, &place);
            std::printf("%ld %ld %ld %ld\n", place.left, place.top, place.right - place.left,
                        place.bottom - place.top);
            std::fflush(stdout);
            return;
        }
        Sleep(10);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    std::ifstream file(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.empty()) return 2;
    const std::string summary = lines.front();
    lines.erase(lines.begin());

    const auto icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1),
                                                    IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    std::thread printer(PrintPlaceOnceShown, GetCurrentThreadId());
    ShowReportWindow(nullptr, L"Velmora", TReportIcon::Error, summary, lines, icon);
    printer.join();
    return 0;
}
