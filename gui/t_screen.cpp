/*
 * Remembers the wanted cursor and shows the wait cursor for anything but crDefault.
 */
#include "t_screen.h"

void TScreen::SetCursor(TCursor cursor) {
    cursor_ = cursor;
    if (ApplyCursor()) return;

    // Back to normal: let the window under the pointer choose its cursor again.
    POINT point;
    GetCursorPos(&point);
    const HWND window = WindowFromPoint(point);
    // Another thread's window is not asked, as SendMessage would wait for that thread.
    if (window != nullptr && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
        // WM_SETCURSOR needs the hit-test code of the part under the pointer.
        const LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
        SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                     MAKELPARAM(hit, WM_MOUSEMOVE));
    } else {
        ::SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    }
}

bool TScreen::ApplyCursor() const {
    if (cursor_ == TCursor::crDefault) return false;
    ::SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    return true;
}
