#pragma once

// Everything a ConverterTextReader gives for a converter's text fed in given
// chunks, so that tests can compare one way of cutting the text with another.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "code_page.h"
#include "converter_text.h"
#include "integer_field.h"

struct ReaderOutcome {
    std::optional<int> maximum;   // the bar's maximum, as last set
    std::optional<int> position;  // the bar's position, as last set
    std::optional<int> lastTime;
    int decodingErrors = 0;
    std::string reason;
    std::string error;  // what the reader raised, if it did
    // The rest of what the reader gathered.
    std::uint64_t durationMs = 0;
    std::optional<std::uint64_t> lastTimeMs;
    int skippedPackets = 0;
    std::string protectionNotice;
    bool noSpaceLeft = false;
    std::vector<std::string> reasonLines;

    bool operator==(const ReaderOutcome& o) const {
        return maximum == o.maximum && position == o.position && lastTime == o.lastTime &&
               decodingErrors == o.decodingErrors && reason == o.reason && error == o.error &&
               durationMs == o.durationMs && lastTimeMs == o.lastTimeMs &&
               skippedPackets == o.skippedPackets && protectionNotice == o.protectionNotice &&
               noSpaceLeft == o.noSpaceLeft && reasonLines == o.reasonLines;
    }
};

inline std::ostream& operator<<(std::ostream& out, const ReaderOutcome& o) {
    const auto show = [&](const std::optional<int>& v) -> std::ostream& {
        return v ? out << *v : out << "unset";
    };
    out << "{max ";
    show(o.maximum) << ", position ";
    show(o.position) << ", last time ";
    show(o.lastTime) << ", decoding errors " << o.decodingErrors << ", reason \"" << o.reason
                     << "\", error \"" << o.error << "\", duration " << o.durationMs
                     << " ms, last time ";
    if (o.lastTimeMs) {
        out << *o.lastTimeMs << " ms";
    } else {
        out << "unset";
    }
    out << ", skipped " << o.skippedPackets << ", protection \"" << o.protectionNotice
        << "\", no space " << o.noSpaceLeft << ", " << o.reasonLines.size() << " reason lines}";
    return out;
}

// Feeds the chunks, then ends the run.
inline ReaderOutcome ReadInChunks(const std::vector<std::string_view>& chunks,
                                  const CodePage& codePage) {
    ConverterTextReader reader(codePage);
    ReaderOutcome outcome;
    const auto apply = [&](const ProgressUpdate& update) {
        if (update.maximum) outcome.maximum = update.maximum;
        if (update.position) outcome.position = update.position;
    };
    try {
        for (const std::string_view chunk : chunks) apply(reader.ReadChunk(chunk));
        apply(reader.Finish());
    } catch (const InvalidIntegerError& e) {
        outcome.error = e.what();
    }
    outcome.lastTime = reader.LastTimeSeconds();
    outcome.decodingErrors = reader.DecodingErrors();
    outcome.reason = reader.FailureReason();
    outcome.durationMs = reader.DurationMs();
    outcome.lastTimeMs = reader.LastTimeMs();
    outcome.skippedPackets = reader.SkippedPackets();
    outcome.protectionNotice = reader.ProtectionNotice();
    outcome.noSpaceLeft = reader.NoSpaceLeft();
    outcome.reasonLines = reader.ReasonLines();
    return outcome;
}

// The text cut in two at `at`.
inline std::vector<std::string_view> CutAt(std::string_view text, size_t at) {
    return {text.substr(0, at), text.substr(at)};
}

// The text in chunks of `size` bytes, as a pipe of that buffer size gives it.
inline std::vector<std::string_view> InPiecesOf(std::string_view text, size_t size) {
    std::vector<std::string_view> pieces;
    for (size_t at = 0; at < text.size(); at += size) pieces.push_back(text.substr(at, size));
    return pieces;
}
