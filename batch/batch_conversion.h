#pragma once

// Files converted several at once from the window's one thread: the batch
// keeps up to one converter per processor running, starts the next file the
// moment one ends, and a file that fails or comes out short does not stop the
// others. One file alone is a batch of one and shows exactly what its run
// shows.

#include <cstdint>
#include <string>
#include <vector>

#include "batch_report.h"
#include "converter_slots.h"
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
    // How the playlists given came out, in their order (MakeMp3Playlists).
    std::vector<PlaylistOutcome> playlists;
};

// skipIfConverted: for each file, whether it is left alone when its MP3 is
// already what converting it would make (IsAlreadyConverted): so for a
// file found in a dropped folder, never for one picked or dropped by itself.
// Such files are looked at first, the window answering meanwhile; they count
// neither in the bar nor in the caption, and end as Skipped.
// playlists: those of the drop, which follow the library once the files are
// done (MakeMp3Playlists), the window answering meanwhile; also when there is
// no file to convert. Not after a stop, nor when the batch could not run.
BatchResult ConvertBatch(const std::vector<std::wstring>& files, BatchDisplay& display,
                         const ConverterSlots& slots = ConverterSlots::OfThisMachine(),
                         const std::vector<bool>& skipIfConverted = {},
                         const std::vector<std::wstring>& playlists = {});

// One file alone, the file the window is given by itself: the batch of one,
// whose bar follows that file's converter as the converter tells it.
BatchResult RunWithProgress(const std::wstring& input, BatchDisplay& display);
