#pragma once

#include <string>

// Writes UTF-8 text as the file at path, replacing one there, with a
// byte-order mark in front, by which Notepad (Windows 7's too) reads it as
// UTF-8 rather than in the ANSI code page. A failed write removes what it
// wrote, so that no half a file stays behind as if it were whole, and raises
// Win32Error with the system's text.
void WriteUtf8TextFile(const std::wstring& path, const std::string& utf8);
