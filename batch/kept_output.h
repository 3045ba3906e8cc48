#pragma once

#include <windows.h>

#include <string>

// Keeps a file that already stands at the output path until the new one is
// whole. The converter is told to overwrite its output, which destroys an old
// file of that name the moment it starts; so the old file is first renamed
// aside, hidden, in the same folder, and either deleted once the new file is
// accepted or put back under its name when the conversion fails. Should the
// program itself be ended meanwhile, the old file survives under that name.
class KeptOutput {
public:
    // Sets aside the file at outputPath, if there is one. Raises
    // ConversionRequestError, with nothing changed, when that file is read-only
    // or cannot be renamed (a player holds it open, no right to rename).
    explicit KeptOutput(std::wstring outputPath);
    // Unless the new file was accepted or the old one restored: restores.
    ~KeptOutput();
    KeptOutput(const KeptOutput&) = delete;
    KeptOutput& operator=(const KeptOutput&) = delete;

    bool HoldsOldFile() const { return !asidePath_.empty(); }
    // The new output stays; the old file is deleted.
    void AcceptNew();
    // Whatever stands at the output path is removed and the old file, if any,
    // goes back under its name.
    void RestoreOld();

private:
    std::wstring outputPath_;
    std::wstring asidePath_;
    DWORD oldAttributes_ = 0;
    bool settled_ = false;
};

// The prefix of the names under which old files are kept aside.
inline constexpr wchar_t kAsideNamePrefix[] = L"~velmora-";
