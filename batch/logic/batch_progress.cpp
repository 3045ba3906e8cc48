/*
 * Adds up a batch's audio seconds from per-file numbers, working everything out anew at each call
 * so that a length learned late counts at once.
 */
#include "batch_progress.h"

#include <algorithm>

int BatchProgress::KnownLength(const File& file) const {
    return file.declared > 0 ? file.declared : std::max(file.text, 0);
}

// Lengths of 100, 200 and one unknown average 150, which makes the total 450.
std::uint64_t BatchProgress::AverageKnownLength() const {
    std::uint64_t sum = 0, known = 0;
    for (const File& file : files_) {
        if (const int length = KnownLength(file); length > 0) {
            sum += static_cast<std::uint64_t>(length);
            ++known;
        }
    }
    return known > 0 ? std::max<std::uint64_t>(1, sum / known) : kUnknownFileSeconds;
}

std::uint64_t BatchProgress::Length(const File& file, std::uint64_t average) const {
    const int known = KnownLength(file);
    return known > 0 ? static_cast<std::uint64_t>(known) : average;
}

std::uint64_t BatchProgress::TotalSeconds() const {
    const std::uint64_t average = AverageKnownLength();
    std::uint64_t total = 0;
    for (const File& file : files_) total += Length(file, average);
    return total;
}

std::uint64_t BatchProgress::DoneSeconds() const {
    const std::uint64_t average = AverageKnownLength();
    std::uint64_t done = 0;
    for (const File& file : files_) {
        const std::uint64_t length = Length(file, average);
        // Capped at the length that TotalSeconds counts for the same file, so the done seconds
        // never pass the total; a negative position counts as zero.
        done += file.finished
                    ? length
                    : std::min(length, static_cast<std::uint64_t>(std::max(file.converted, 0)));
    }
    return done;
}
