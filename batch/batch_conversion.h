#pragma once

// Several files converted one after the other, each as one run of its own:
// a file that fails or comes out short does not stop the others.

#include <cstdint>
#include <string>
#include <vector>

#include "batch_report.h"
#include "progress_display.h"

// What a batch needs of the window beyond what one file's run needs.
class BatchDisplay : public ProgressDisplay {
public:
    // Which file of how many is being converted, counted from 1.
    virtual void ShowFileNumber(int number, int count) = 0;
    // The whole batch's progress, done of total (files done and the share of
    // the current one), and whether a file has failed.
    virtual void ShowBatchProgress(std::uint64_t done, std::uint64_t total, bool failed) = 0;
    // Whether no further file may be started (the user is closing the window).
    virtual bool NoFurtherFile() const = 0;
};

struct BatchResult {
    // The files that were started, in order, and how each ended.
    std::vector<FileOutcome> files;
    // Set when the batch stopped at once because nothing could work (no
    // converter): the one message to show (UTF-8).
    std::string stopMessage;
    // The user stopped the file being converted.
    bool stoppedByUser = false;
};

BatchResult ConvertBatch(const std::vector<std::wstring>& files, BatchDisplay& display);
