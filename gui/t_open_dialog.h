#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

// Raised when the file dialog itself fails (not when the user cancels it).
class OpenDialogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The system's file-open dialog, with Unicode paths.
class TOpenDialog {
public:
    // Added to a name typed without an extension, such as "wma".
    std::wstring DefaultExt;
    // Pairs of description and pattern separated by '|': "wma|*.wma".
    std::wstring Filter;
    // The chosen path (the first, when several were chosen); offered again the
    // next time the dialog opens.
    std::wstring FileName;
    // Every chosen path, in the order the dialog gives them.
    std::vector<std::wstring> Files;
    // Whether several files can be chosen at once.
    bool AllowMultiSelect = false;
    // Room for the chosen paths, in characters: a few hundred long names.
    size_t BufferSize = 128 * 1024;

    // Shows the dialog over owner; true when the user chose a file, false when
    // they cancelled. The process's current folder stays where it was. Raises
    // OpenDialogError when the dialog fails, a selection too large for the
    // buffer included (it is refused rather than cut).
    bool Execute(HWND owner);
};
