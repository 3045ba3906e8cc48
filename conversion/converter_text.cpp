#include "converter_text.h"

#include <cstdint>

#include "integer_field.h"
#include "text_encoding.h"

namespace {

constexpr std::string_view kDurationField = "Duration: ";
constexpr std::string_view kTimeField = "time=";
constexpr std::string_view kNotAvailable = "N/A";
constexpr std::string_view kProgressLineStarts[] = {"frame=", "size=", "Lsize="};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

size_t SkipBlanks(std::string_view text, size_t from) {
    while (from < text.size() && IsBlank(text[from])) ++from;
    return from;
}

std::string_view TrimBlanks(std::string_view text) {
    const size_t first = SkipBlanks(text, 0);
    size_t last = text.size();
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

bool StartsWith(std::string_view text, size_t at, std::string_view prefix) {
    return text.substr(at, prefix.size()) == prefix;
}

bool BeginsWithAfterBlanks(std::string_view line, std::string_view prefix) {
    return StartsWith(line, SkipBlanks(line, 0), prefix);
}

bool IsProgressLine(std::string_view line) {
    for (const std::string_view start : kProgressLineStarts) {
        if (BeginsWithAfterBlanks(line, start)) return true;
    }
    return false;
}

// Position of the first "time=" that starts a field of the line, or npos.
size_t FindTimeField(std::string_view line) {
    for (size_t p = line.find(kTimeField); p != std::string_view::npos;
         p = line.find(kTimeField, p + 1)) {
        if (p > 0 && IsBlank(line[p - 1])) return p;
    }
    return std::string_view::npos;
}

// The text from `from` up to the first `end` at or after it; empty when there
// is none.
std::string_view FieldUpTo(std::string_view line, size_t from, char end, size_t* endPosition) {
    const size_t found = from >= line.size() ? std::string_view::npos : line.find(end, from);
    *endPosition = found;
    if (found == std::string_view::npos) return {};
    return line.substr(from, found - from);
}

// The position after a field's end, npos when the field had none.
size_t After(size_t end) { return end == std::string_view::npos ? end : end + 1; }

bool IsNotAvailable(std::string_view line, size_t valueStart) {
    return StartsWith(line, SkipBlanks(line, valueStart), kNotAvailable);
}

// hours * 3600 + minutes * 60 + seconds in signed 32-bit arithmetic, wrapping
// as the converter's own 32-bit fields would.
int ClockSeconds(int hours, int minutes, int seconds) {
    const std::uint32_t total = static_cast<std::uint32_t>(hours) * 3600u +
                                static_cast<std::uint32_t>(minutes) * 60u +
                                static_cast<std::uint32_t>(seconds);
    return static_cast<int>(static_cast<std::int32_t>(total));
}

}  // namespace

ProgressUpdate ConverterTextReader::ReadChunk(std::string_view text) {
    size_t lastLineEnd = text.size();
    while (lastLineEnd > 0 && !IsLineEnd(text[lastLineEnd - 1])) --lastLineEnd;
    if (lastLineEnd == 0) {
        HoldUnfinishedLine(text);
        return {};
    }
    std::string lines = std::move(unfinishedLine_);
    unfinishedLine_.clear();
    lines.append(text.substr(0, lastLineEnd));
    HoldUnfinishedLine(text.substr(lastLineEnd));
    return ReadLines(lines);
}

ProgressUpdate ConverterTextReader::Finish() {
    const std::string lines = std::move(unfinishedLine_);
    unfinishedLine_.clear();
    ProgressUpdate update = ReadLines(lines);
    // The converter's last report of progress stands, even where it came in
    // one chunk after an older one. An unreadable one leaves the bar as it is.
    if (!lastProgressLine_.empty()) {
        try {
            const auto elapsed = ElapsedOf(lastProgressLine_);
            if (elapsed && ClampedPosition(*elapsed) != shownPosition_)
                update.position = ClampedPosition(*elapsed);
        } catch (const InvalidIntegerError&) {
        }
    }
    return update;
}

std::string ConverterTextReader::LastLine() const {
    return DecodeConverterText(lastLine_, codePage_);
}

void ConverterTextReader::HoldUnfinishedLine(std::string_view text) {
    const size_t room = kMaxHeldLine - unfinishedLine_.size();
    unfinishedLine_.append(text.substr(0, room));
}

ProgressUpdate ConverterTextReader::ReadLines(std::string_view lines) {
    std::optional<std::string_view> durationLine, progressLine;
    size_t start = 0;
    while (start < lines.size()) {
        size_t end = start;
        while (end < lines.size() && !IsLineEnd(lines[end])) ++end;
        const std::string_view line = lines.substr(start, end - start);
        start = end + 1;

        if (!TrimBlanks(line).empty()) lastLine_ = std::string(TrimBlanks(line));
        if (!durationLine && BeginsWithAfterBlanks(line, kDurationField)) durationLine = line;
        if (IsProgressLine(line) && FindTimeField(line) != std::string_view::npos) {
            if (!progressLine) progressLine = line;
            lastProgressLine_ = std::string(line);
        }
    }

    ProgressUpdate update;
    if (totalSeconds_ == 0 && durationLine) {
        if (const auto total = DurationOf(*durationLine)) {
            totalSeconds_ = *total;
            update.maximum = totalSeconds_;
        }
    }
    if (progressLine) {
        if (const auto elapsed = ElapsedOf(*progressLine))
            update.position = ClampedPosition(*elapsed);
    }
    if (update.position) shownPosition_ = update.position;
    return update;
}

// The last progress line often runs a few hundredths past the duration.
int ConverterTextReader::ClampedPosition(int elapsed) const {
    return totalSeconds_ > 0 && elapsed > totalSeconds_ ? totalSeconds_ : elapsed;
}

// "Duration: HH:MM:SS.ff" in whole seconds; none for "Duration: N/A".
std::optional<int> ConverterTextReader::DurationOf(std::string_view line) const {
    const size_t value = line.find(kDurationField) + kDurationField.size();
    if (IsNotAvailable(line, value)) return std::nullopt;
    size_t colon1, colon2, dot;
    const int hours = IntegerField(FieldUpTo(line, value, ':', &colon1));
    const int minutes = IntegerField(FieldUpTo(line, After(colon1), ':', &colon2));
    const int seconds = IntegerField(FieldUpTo(line, After(colon2), '.', &dot));
    return ClockSeconds(hours, minutes, seconds);
}

// "time=SS.ff" or "time=HH:MM:SS.ff" in whole seconds, 0 for a negative time;
// none for "time=N/A".
std::optional<int> ConverterTextReader::ElapsedOf(std::string_view line) const {
    const size_t value = FindTimeField(line) + kTimeField.size();
    if (IsNotAvailable(line, value)) return std::nullopt;
    size_t dot;
    const std::string_view field = FieldUpTo(line, value, '.', &dot);

    int elapsed = 0;
    const size_t colon1 = field.find(':');
    if (colon1 == std::string_view::npos) {
        elapsed = IntegerField(field);
    } else {
        const size_t colon2 = field.find(':', colon1 + 1);
        if (colon2 == std::string_view::npos ||
            field.find(':', colon2 + 1) != std::string_view::npos) {
            RaiseInvalidField(field);
        }
        const std::string_view hours = field.substr(0, colon1);
        const auto h = TryStrToInt(hours);
        const auto m = TryStrToInt(field.substr(colon1 + 1, colon2 - colon1 - 1));
        const auto s = TryStrToInt(field.substr(colon2 + 1));
        if (!h || !m || !s) RaiseInvalidField(field);
        // "-00:00:00.02": the sign belongs to the whole clock.
        if (StartsWith(hours, SkipBlanks(hours, 0), "-")) return 0;
        elapsed = ClockSeconds(*h, *m, *s);
    }
    return elapsed < 0 ? 0 : elapsed;
}

int ConverterTextReader::IntegerField(std::string_view field) const {
    if (const auto value = TryStrToInt(field)) return *value;
    RaiseInvalidField(field);
}

void ConverterTextReader::RaiseInvalidField(std::string_view field) const {
    throw InvalidIntegerError(DecodeConverterText(field, codePage_));
}
