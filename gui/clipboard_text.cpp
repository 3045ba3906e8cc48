/*
 * Copies the text into movable global memory and hands that to the clipboard, which owns it only
 * once SetClipboardData succeeds.
 */
#include "clipboard_text.h"

#include <cstring>

#include "win32_error.h"

namespace {

constexpr char kCannotCopy[] = "클립보드에 복사할 수 없습니다";

// Closes the clipboard on every way out of the scope, but not when opening it failed: a
// constructor that throws runs no destructor.
class OpenClipboardScope {
public:
    explicit OpenClipboardScope(HWND window) {
        if (!OpenClipboard(window)) throw Win32Error(kCannotCopy, GetLastError());
    }
    ~OpenClipboardScope() { CloseClipboard(); }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
};

}  // namespace

void CopyToClipboard(HWND window, const std::wstring& text) {
    // Counts the closing zero: a text of two characters takes (2 + 1) * 2 = 6 bytes.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) throw Win32Error(kCannotCopy, GetLastError());
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    try {
        const OpenClipboardScope clipboard(window);
        // On failure the scope closes the clipboard before the handler below frees the memory.
        if (!EmptyClipboard() || SetClipboardData(CF_UNICODETEXT, memory) == nullptr)
            throw Win32Error(kCannotCopy, GetLastError());
    } catch (...) {
        // Once set, the memory is the clipboard's; until then it is ours.
        GlobalFree(memory);
        throw;
    }
}
