#pragma once

#include <windows.h>

#include <string>

// Puts the text on the clipboard as Unicode text, in place of what was there,
// with window as the clipboard's owner. Raises Win32Error when the clipboard
// cannot be had (another program holds it open) or written.
void CopyToClipboard(HWND window, const std::wstring& text);
