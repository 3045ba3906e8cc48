#pragma once

// A window stand-in for batches: records what a batch shows, in order, and
// lets a test close the window or ask for a stop at a chosen moment.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "batch_conversion.h"

class RecordingBatchDisplay : public BatchDisplay {
public:
    std::vector<std::string> events;  // the bar, the cursor and the caption's count
    int messageRounds = 0;
    // Asked once a message round, as the window's own handlers would be.
    std::function<void(RecordingBatchDisplay&)> onMessages;
    bool noFurtherFile = false;
    bool stopRequested = false;

    void SetProgressMax(int maximum) override {
        events.push_back("max " + std::to_string(maximum));
    }
    void SetProgressPosition(int position) override {
        events.push_back("position " + std::to_string(position));
    }
    void ProcessMessages() override {
        ++messageRounds;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        if (onMessages) onMessages(*this);
    }
    void SetBusyCursor(bool busy) override { events.push_back(busy ? "busy" : "normal"); }
    bool StopRequested() const override { return stopRequested; }
    void ShowFinishedFiles(int finished, int count) override {
        events.push_back("finished " + std::to_string(finished) + "/" + std::to_string(count));
    }
    void ShowBatchProgress(std::uint64_t, std::uint64_t, bool) override {}
    bool NoFurtherFile() const override { return noFurtherFile; }

    // The events of one kind ("position", "finished"), in order.
    std::vector<std::string> Only(const std::string& kind) const {
        std::vector<std::string> chosen;
        for (const std::string& event : events) {
            if (event.rfind(kind + " ", 0) == 0) chosen.push_back(event);
        }
        return chosen;
    }
};

// One file alone, as the window converts it: its outcome, or, when the
// batch stopped at once, a failed one holding the stop message.
inline FileOutcome ConvertOne(const std::wstring& input, RecordingBatchDisplay& display) {
    const BatchResult result = ConvertBatch({input}, display);
    if (result.files.empty()) return {input, FileOutcome::Kind::Failed, result.stopMessage};
    return result.files.front();
}
