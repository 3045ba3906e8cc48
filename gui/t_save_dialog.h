#pragma once

#include <windows.h>

#include <string>

// The system's file-save dialog, with Unicode paths. It asks before a file
// of the chosen name is replaced.
class TSaveDialog {
public:
    // Added to a name typed without an extension, such as "txt".
    std::wstring DefaultExt;
    // Pairs of description and pattern separated by '|': "텍스트 문서|*.txt".
    std::wstring Filter;
    // The folder the dialog opens in; the system's choice when empty.
    std::wstring InitialDir;
    // The name offered; after Execute, the chosen path.
    std::wstring FileName;

    // Shows the dialog over owner; true when the user chose a file, false when
    // they cancelled. The process's current folder stays where it was. Raises
    // std::runtime_error when the dialog itself fails.
    bool Execute(HWND owner);
};
