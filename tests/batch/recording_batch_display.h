#pragma once

// A window stand-in for batches: records what a batch shows, in order, and
// lets a test close the window or ask for a stop at a chosen moment.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "batch_conversion.h"
#include "win32/recording_display.h"

class RecordingBatchDisplay : public RecordingOf<BatchDisplay> {
public:
    // Asked once a message round, as the window's own handlers would be.
    std::function<void(RecordingBatchDisplay&)> onMessages;
    bool noFurtherFile = false;
    bool stopRequested = false;
    // The answer to the question before replacing the user's MP3s, and the
    // names each question gave.
    ReplaceAnswer replaceAnswer = ReplaceAnswer::Replace;
    std::vector<std::vector<std::wstring>> asked;

    void ProcessMessages() override {
        RecordingOf<BatchDisplay>::ProcessMessages();
        if (onMessages) onMessages(*this);
    }
    bool StopRequested() const override { return stopRequested; }
    void ShowFinishedFiles(int finished, int count, const std::string& timeLeft) override {
        events.push_back("finished " + std::to_string(finished) + "/" + std::to_string(count) +
                         (timeLeft.empty() ? "" : ", " + timeLeft));
    }
    // What the taskbar button shows: "done/total", and " failed" once a file
    // has failed.
    std::vector<std::string> taskbar;
    void ShowBatchProgress(std::uint64_t done, std::uint64_t total, bool failed) override {
        taskbar.push_back(std::to_string(done) + "/" + std::to_string(total) +
                          (failed ? " failed" : ""));
    }
    bool NoFurtherFile() const override { return noFurtherFile; }
    ReplaceAnswer AskToReplaceUsersMp3s(const std::vector<std::wstring>& mp3Names) override {
        asked.push_back(mp3Names);
        return replaceAnswer;
    }
};

// One file alone, as the window converts it: its outcome, or, when the
// batch stopped at once, a failed one holding the stop message.
inline FileOutcome ConvertOne(const std::wstring& input, RecordingBatchDisplay& display) {
    const BatchResult result = RunWithProgress(input, display);
    if (result.files.empty()) return {input, FileOutcome::Kind::Failed, result.stopMessage, {}};
    return result.files.front();
}
