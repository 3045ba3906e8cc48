#pragma once

// Files converted several at once from the window's one thread: the batch
// keeps up to one converter per processor running, starts the next file the
// moment one ends, and a file that fails or comes out short does not stop the
// others. One file alone is a batch of one and shows exactly what its run
// shows.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch_report.h"
#include "converter_slots.h"
#include "file_path.h"
#include "listed_wma.h"
#include "playlist_outcome.h"
#include "progress_display.h"

// What a batch needs of the window beyond what one file's run needs.
class BatchDisplay : public ProgressDisplay {
public:
    // How many of the batch's files have finished, of how many, and how long
    // the rest will take as far as it can be told ("약 3분"; empty while not).
    virtual void ShowFinishedFiles(int finished, int count, const std::string& timeLeft) = 0;
    // The whole batch's progress, done of total, and whether a file has failed.
    virtual void ShowBatchProgress(std::uint64_t done, std::uint64_t total, bool failed) = 0;
    // Whether no further file may be started (the user is closing the window).
    virtual bool NoFurtherFile() const = 0;

    enum class ReplaceAnswer {
        Replace,  // those MP3s are replaced too, each in one step
        Skip,     // those MP3s and their WMAs are left alone, the rest converted
        Cancel,   // nothing is converted
    };
    // Asked once, before any converter starts, when the batch would replace
    // MP3s that are the user's (existing_mp3.h); mp3Names: all of them, each
    // as the report names files.
    virtual ReplaceAnswer AskToReplaceUsersMp3s(const std::vector<std::wstring>& mp3Names) {
        (void)mp3Names;
        return ReplaceAnswer::Skip;
    }
};

// A file given to the batch.
struct BatchInput {
    FilePath path;
    // How the report names it (FileOutcome::shownName).
    std::wstring shownName;
    // Found in a dropped folder rather than dropped or picked by itself.
    bool foundInFolder = false;
    // What its folder's listing showed of it and of its MP3's name, where it
    // was found by listing: the look at its MP3 and its road take that as
    // it was, and look up nothing the listing answered.
    std::optional<ListedWma> listed;
};

struct BatchResult {
    // The files that were started or refused, in the batch's order, and how
    // each ended.
    std::vector<FileOutcome> files;
    // Set when the batch stopped because nothing could work (no converter,
    // or one this processor cannot run): the one message to show (UTF-8).
    std::string stopMessage;
    // The user stopped the files being converted.
    bool stoppedByUser = false;
    // What the sweep of the folders a drop listed found that the user must
    // hear of (UTF-8), a line each: such lines name no file of the batch.
    std::vector<std::string> notices;
    // How the playlists given came out, in their order (MakeMp3Playlists).
    std::vector<PlaylistOutcome> playlists;
};

// What a drop holds besides its files to convert.
struct BatchDrop {
    // The folders it listed. What killed runs left in each is cleared away
    // before anything else (LeftoverSweep), also where none of its files is
    // converted, or it holds none; the folder of every other file is swept
    // before that file starts.
    std::vector<FilePath> listedFolders;
    // Its playlists, which follow the library once the files are done
    // (MakeMp3Playlists), the window answering meanwhile; also when there is
    // no file to convert. Not after a stop, nor when the batch could not run.
    std::vector<FilePath> playlists;
};

// Before any converter starts, each file's MP3 is looked at (the window
// answering meanwhile): for a file found in a dropped folder, an MP3 that is
// already what converting it would make is left alone (Skipped), Velmora's own
// MP3 of a WMA that changed only in its header gets the new tag alone
// (Retagged), a user's MP3 of a WMA unchanged in its audio is left alone
// (KeptUsers); MP3s that are the user's and would be replaced are asked
// about once, for the whole batch (BatchDisplay::AskToReplaceUsersMp3s).
// Files so settled count neither in the bar nor in the caption. One file
// dropped or picked by itself is converted whatever stands at its name.
BatchResult ConvertBatch(const std::vector<BatchInput>& inputs, BatchDisplay& display,
                         const ConverterSlots& slots = ConverterSlots::OfThisMachine(),
                         const BatchDrop& drop = {});

// The same for paths given as text, each made whole where it enters
// (PathGiven): foundInFolder, for each, whether it was found in a dropped
// folder (none: every file given by itself).
BatchResult ConvertBatch(const std::vector<std::wstring>& files, BatchDisplay& display,
                         const ConverterSlots& slots = ConverterSlots::OfThisMachine(),
                         const std::vector<bool>& foundInFolder = {}, const BatchDrop& drop = {});

// One file alone, the file the window is given by itself: the batch of one,
// whose bar follows that file's converter as the converter tells it.
BatchResult RunWithProgress(const FilePath& input, BatchDisplay& display);
BatchResult RunWithProgress(const std::wstring& input, BatchDisplay& display);
