#pragma once

// One file's MP3 put into place in one step. The converter never writes at
// the MP3's name (told to overwrite, it would destroy an old MP3 there the
// moment it starts): it writes a file of our own in the same folder, and only
// once that file is whole does one rename put it at the MP3's name, over the
// old MP3 if there is one. The user's old MP3 is never renamed, hidden or
// opened for writing.
//
// One file's road, one file-system step at a time, and what a kill after
// each step leaves in the folder:
//   1. the output's name and the old MP3 checked    nothing changed
//      (where the folder's listing showed nothing
//      at that name, that is taken as it was)
//   2. our file ~velmora-<pid>-<random>.tmp made,   our empty file beside
//      held without sharing delete                  the old MP3
//   3. the converter writes our file                our fragment beside it
//   4. the converter has ended: our file closed,    our whole file beside it
//      opened again with delete access (sharing
//      only reading), checked to be the same file,
//      tagged and judged
//   5. renamed over the MP3's name in one step      the new MP3 alone: done
//      (where no MP3 stood in step 1, renamed only
//      if nothing stands there now, or Velmora's
//      own MP3: the user's is kept)
//   or deleted (a failure, a stop, a short result   the old MP3 alone: done
//      beside an old MP3)
// A kill leaves at most our file, and the old MP3 as it was. The next run that
// touches the folder deletes the files of ours whose process no longer runs
// (LeftoverSweep, leftover_sweep.h); no clean-up ever deletes or renames a file at a user's
// name.

#include <windows.h>

#include <string>

#include "file_by_handle.h"
#include "listed_wma.h"
#include "scoped_handle.h"

class OwnOutputFile {
public:
    // Checks what stands at the output path and makes our file in its
    // folder. Raises ConversionRequestError, with nothing changed, when a
    // folder stands there, when the old MP3 is read-only, is held by another
    // program so that it could not be replaced, or is the short name of
    // another file, when what is there cannot be looked at, and when the
    // folder takes no file of ours (a CD, a read-only share).
    // outputPath: as file calls take it (FilePath::ForCalls). listed: what
    // the listing of the output's folder showed at the output's name, where
    // the road has it (ListedWma): nothing there is not looked up again, an
    // entry there is looked at under the spelling listed.
    explicit OwnOutputFile(const std::wstring& outputPath, const ListedWma* listed = nullptr);
    // Unless it was put in place: our file is deleted.
    ~OwnOutputFile();
    OwnOutputFile(const OwnOutputFile&) = delete;
    OwnOutputFile& operator=(const OwnOutputFile&) = delete;

    // Our file, for the converter to write.
    const std::wstring& Path() const { return path_; }
    // Whether an MP3 stood at the output's name when the road began.
    bool ReplacesOldMp3() const { return oldMp3_; }
    // Where our file goes: the MP3's name, in our file's folder as it is now.
    std::wstring TargetPath() const;

    // Once the converter has ended: our file opened again, with delete
    // access and sharing only reading, and found to be the very file made
    // for this run (wherever its folder is now). Gives that handle, which
    // reads and writes. Raises ConverterRunError when it cannot be.
    HANDLE Reopen();
    // Puts our file at the MP3's name, under the spelling the old MP3 had,
    // in one step: over the old MP3. Raises ConverterRunError, our file
    // deleted and the old MP3 as it was, when that cannot be done, and when
    // the file at the MP3's name is read-only now (it may have been made so
    // while the converter ran).
    void PutInPlace();
    // The same where no file stands at the MP3's name: false, our file
    // deleted, when one does.
    bool PutInPlaceUnlessTaken();
    // The same, our file kept when a file stands at the MP3's name (for
    // PutInPlace or Discard to follow).
    bool TryPutInPlaceUnlessTaken();
    // Deletes our file, once the converter has ended.
    void Discard() noexcept;

    // Whether the output's disk is full, our file still on it: less than
    // 1 MB free to this user (quotas count). What the input's header
    // declares is no measure of it: a damaged header may declare any length.
    bool LacksSpace() const;

private:
    // What stands at the output path, checked (see the constructor); sets
    // oldMp3_ when an MP3 stands there. spellingListed: the path's name is
    // the one the folder's listing showed.
    void CheckOutput(const std::wstring& outputPath, bool spellingListed);
    void MakeOwnFile(const std::wstring& folder);

    std::wstring outputName_;  // as the old MP3 spells it, if there is one
    std::wstring path_;        // our file, where it is now
    bool oldMp3_ = false;
    ScopedHandle file_;
    FileFacts identity_;
    bool reopened_ = false;
    bool settled_ = false;
};

// A new file of ours in the folder (as file calls take it), named
// "~velmora-<process id>-<random>.tmp" (OwnFileName), so that the sweep of a
// later run knows it, opened with the access and sharing given; a name that
// is taken is drawn again. Gives 0, the file and its path, or the error of
// the last attempt.
DWORD MakeOwnFileIn(const std::wstring& folder, DWORD access, DWORD sharing, ScopedHandle& file,
                    std::wstring& path);
