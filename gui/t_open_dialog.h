#pragma once

#include <windows.h>

#include <string>

// The system's file-open dialog. Paths are 8-bit text in the ANSI code page.
class TOpenDialog {
public:
    // Added to a name typed without an extension, such as "wma".
    std::string DefaultExt;
    // Pairs of description and pattern separated by '|': "wma|*.wma".
    std::string Filter;
    // The chosen path; offered again the next time the dialog opens.
    std::string FileName;

    // Shows the dialog over owner; true when the user chose a file. The
    // process's current folder stays where it was.
    bool Execute(HWND owner);
};
