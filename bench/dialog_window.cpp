// An empty Win32 window, built as Velmora.exe is, that shows the system's
// open dialog, with the options Velmora gives it, each time it is sent the
// command kOpenDialogCommand: the yardstick for Velmora's memory once the
// dialog has loaded the shell's libraries.

#include <windows.h>

#include <commdlg.h>

#include <vector>

#include "dialog_window.h"

namespace {

// The same room for chosen paths as Velmora's dialog has.
constexpr DWORD kBufferSize = 128 * 1024;

void ShowOpenDialog(HWND owner) {
    std::vector<wchar_t> buffer(kBufferSize, L'\0');
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = L"wma\0*.wma\0";
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = kBufferSize;
    dialog.lpstrDefExt = L"wma";
    dialog.Flags =
        OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR | OFN_ALLOWMULTISELECT;
    GetOpenFileNameW(&dialog);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == kOpenDialogCommand) {
        ShowOpenDialog(window);
        return 0;
    }
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"DialogWindow";
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowExW(0, L"DialogWindow", L"Dialog", WS_OVERLAPPEDWINDOW, 480,
                                        319, 336, 83, nullptr, nullptr, instance, nullptr);
    // Drawn before it takes messages, as Velmora's window is.
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
