#pragma once

// Keeps what stands at the output path safe while a converter writes there,
// even when the program is killed on the way.
//
// The converter is told to overwrite its output, which would destroy an old
// MP3 of that name the moment it starts. So the old file is first renamed
// aside, hidden, in the same folder, under a name that says whose it is
// (~velmora-<key>.mp3, the key a hash of the output's file name); where
// nothing stands at the output path, an empty hidden marker takes its place
// (~velmora-<key>.none), so that a later run knows that nothing was there.
// Then an empty file of our own is made at the output path for the converter
// to write, and the aside's name records that file's index
// (~velmora-<key>-<index>.mp3 or .none): the converter truncates the file, it
// does not replace it, so the index stays, and the next run can tell the
// killed run's fragment from a file the user put at that name afterwards.
//
// The aside is held open for the whole run without sharing delete: no other
// run (a second window of this program on the same folder) can rename or
// delete it, and a run that finds an aside it cannot open leaves it alone,
// since a live run owns it. An aside that nobody holds is a killed run's.
//
// One file's road, one file-system step at a time, and what a kill after
// each step leaves in the folder:
//   0. leftovers of a killed run of this output recovered (below)
//   1. the old file renamed to ~velmora-K.mp3, then hidden  aside K, no output
//      or the marker ~velmora-K.none made, hidden          marker K, no output
//   2. an empty file made at the output path               aside/marker K, empty output
//   3. the aside renamed to ~velmora-K-I.mp3 / .none       aside/marker K-I, our empty output
//   4. the converter writes the output                     aside/marker K-I, our fragment
//   5. accepted: the aside deleted                         the new MP3 alone: done
//   or put back: our output deleted                        aside/marker K-I, no output
//                the aside made visible again              (the same, visible)
//                the aside renamed to the output           the old file alone: done
//                (a marker is deleted instead)             nothing: done
// What the next run of the same output does with an aside nobody holds:
//   no file at the output path           the old file goes back (a marker goes)
//   our output (index I; before I was    it is deleted, then as above
//     recorded, an empty file)
//   any other file                       the user put it there: both are kept,
//                                        the old file visible as "<name> (이전).mp3",
//                                        and this file is not converted, so that
//                                        neither is replaced; the run says so
//                                        (a marker just goes, and the road goes on)
// Then the road goes on from step 1.

#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "aside_record.h"
#include "scoped_handle.h"

// The key that names the asides of this output (aside_record.h).
std::uint64_t OutputKeyOf(const std::wstring& outputPath);

// The asides that stand in the folders of a batch, each folder listed once:
// listing a folder of a thousand songs for each of them would cost more than
// converting them, and within one batch only the run of an output makes or
// removes that output's asides, so one listing stays true for the batch.
class AsideIndex {
public:
    struct Leftover {
        AsideRecord record;
        std::wstring path;
    };
    // The asides in the output's folder that bear its key.
    std::vector<Leftover> LeftoversOf(const std::wstring& outputPath);

private:
    // By folder, as the file system compares names, then by key.
    std::map<std::wstring, std::multimap<std::uint64_t, Leftover>> folders_;
};

class OutputAside {
public:
    // Recovers what a killed run of this output left, then sets aside what
    // stands at the output path and makes the empty file for the converter.
    // Raises ConversionRequestError, with nothing of the user's changed,
    // when the file there is read-only, cannot be renamed (a player holds it
    // open), is a folder, is another file's short name, or cannot be looked
    // at; when another run owns this output; or when a killed run's old file
    // was kept beside a file put at the output path since.
    // leftovers: the asides of this output that stand in its folder.
    OutputAside(std::wstring outputPath, const std::vector<AsideIndex::Leftover>& leftovers);
    // Unless the new file was accepted or the old one put back: puts it back.
    ~OutputAside();
    OutputAside(const OutputAside&) = delete;
    OutputAside& operator=(const OutputAside&) = delete;

    bool HoldsOldFile() const { return record_.kind == AsideKind::OldFile; }

    // The new output stays; the old file is deleted.
    void AcceptNew();
    // Our output is removed and the old file, if any, goes back under its
    // name. False when the output could not be removed (a player holds it):
    // the old file then stays, visible, under AsideName().
    bool PutOldBack();
    std::wstring AsideName() const { return AsideFileName(record_); }

private:
    void Recover(const AsideRecord& leftover, const std::wstring& leftoverPath);
    void SetAside(DWORD attributes);
    void MarkNothingThere();
    void MakeOutputFile();

    std::wstring outputPath_;
    std::wstring outputName_;
    std::wstring folder_;
    AsideRecord record_;
    ScopedHandle aside_;  // held open, not sharing delete, for the whole run
    DWORD oldAttributes_ = 0;
    // The file index of the empty file made for the converter, once made.
    std::optional<std::uint64_t> madeOutputIndex_;
    bool settled_ = false;
};
