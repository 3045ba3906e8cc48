#pragma once

// What the open and the save dialogs share: the dialog's fields for a
// filter, a buffer for the chosen path and a default extension.

#include <windows.h>

#include <commdlg.h>

#include <algorithm>
#include <string>
#include <vector>

// "<what> (오류 코드 0x3002).": a dialog that failed, with its own error code
// (CommDlgExtendedError's), in hex as the system's documents give them.
inline std::string DialogFailureText(const std::string& what, DWORD error) {
    char code[16];
    wsprintfA(code, "0x%04X", static_cast<unsigned>(error));
    return what + " (오류 코드 " + code + ").";
}

// A file dialog's filter as the dialog wants it, from "name|pattern|...":
// zero-separated strings ending in two zeros.
inline std::wstring DialogFilter(std::wstring filter) {
    std::replace(filter.begin(), filter.end(), L'|', L'\0');
    filter.append(2, L'\0');
    return filter;
}

// The dialog's fields over the filter (as DialogFilter gives it), the buffer
// that the path offered is in and the chosen one comes back in, and the
// extension a name typed without one gets; the Explorer style, no read-only
// box, resizable, the current folder left where it is. All must outlive the
// dialog.
inline OPENFILENAMEW FileDialogFields(HWND owner, const std::wstring& filter,
                                      std::vector<wchar_t>& buffer,
                                      const std::wstring& defaultExt) {
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    return dialog;
}
