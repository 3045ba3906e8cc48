#pragma once

// A batch display that shows nothing and keeps the thread's messages
// flowing; notes when the bar's maximum became known, for those who ask.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "batch_conversion.h"

class QuietDisplay : public BatchDisplay {
public:
    std::function<void()> onMaximum;
    void SetProgressMax(int) override {
        if (onMaximum) onMaximum();
    }
    void SetProgressPosition(int) override {}
    void ProcessMessages() override {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    void SetBusyCursor(bool) override {}
    void ShowFinishedFiles(int, int, const std::string&) override {}
    void ShowBatchProgress(std::uint64_t, std::uint64_t, bool) override {}
    bool NoFurtherFile() const override { return false; }
};
