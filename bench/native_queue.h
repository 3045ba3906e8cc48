#pragma once

// Debian's native converter over a folder, as many at once as there are
// processors (xargs -P), run on the host by scripts/bench.sh when this
// program asks: under Wine a Windows program cannot wait for a Linux one.
// The two speak through files in a folder of their own: "<n>.request" holds
// the folder (its Windows path, UTF-8), "<n>.answer" the milliseconds the
// host measured, from before it listed the folder until the last converter
// ended.

#include <string>

class NativeQueue {
public:
    explicit NativeQueue(std::wstring requestFolder) : requests_(std::move(requestFolder)) {}

    // The milliseconds the host took over the folder's WMA files; negative if
    // no answer came within half an hour.
    double Run(const std::wstring& wmaFolder);

private:
    std::wstring requests_;
    int next_ = 0;
};
