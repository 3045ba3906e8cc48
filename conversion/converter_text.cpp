#include "converter_text.h"

#include <cstdint>
#include <limits>

#include "converter_lines.h"
#include "integer_field.h"
#include "text_encoding.h"

namespace {

constexpr std::string_view kDurationField = "Duration: ";
constexpr std::string_view kTimeField = "time=";
constexpr std::string_view kNotAvailable = "N/A";
constexpr std::string_view kProgressLineStarts[] = {"frame=", "size=", "Lsize="};
// Lines of the converter's banner and of its description of the files, which
// start at the line's beginning but say nothing about a failure.
constexpr std::string_view kDescriptionLineStarts[] = {"ffmpeg version", "Input #", "Output #",
                                                       "Stream mapping:", "Press [q]"};
// Older builds report a packet they could not decode with the first, builds
// from 7.0 on with the second.
constexpr std::string_view kDecodingErrors[] = {"Error while decoding stream",
                                                "Error submitting packet to decoder"};
// The reader of the file drops a packet whose stream number belongs to no
// stream of the file: the number was damaged ("ff asf skip 0 (unknown stream)").
constexpr std::string_view kSkippedPacket = "ff asf skip ";
// The converter's guess of the input's channel layout: a notice of every run.
constexpr std::string_view kGuessedLayout = "Guessed Channel Layout";
constexpr std::string_view kRepeated = "Last message repeated ";
constexpr size_t kMaxReasonLines = 3;
constexpr size_t kMaxFractionDigits = 3;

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

bool Contains(std::string_view line, std::string_view text) {
    return line.find(text) != std::string_view::npos;
}

bool IsStatisticsLine(std::string_view line) {
    return StartsWith(WithoutLogPrefixes(line), 0, "video:");
}

// A message of the converter's own that may say why it failed: one that
// starts at the line's beginning (the description of the files is indented)
// and is neither progress, nor the banner, nor statistics, nor the guess of
// the channel layout that every run prints.
bool IsReasonLine(std::string_view line) {
    if (IsBlank(line[0]) || IsProgressLine(line) || IsStatisticsLine(line)) return false;
    if (StartsWith(WithoutLogPrefixes(line), 0, kGuessedLayout)) return false;
    for (const std::string_view start : kDescriptionLineStarts) {
        if (StartsWith(line, 0, start)) return false;
    }
    return true;
}

bool IsSkippedPacket(std::string_view line) {
    return StartsWith(WithoutLogPrefixes(line), 0, kSkippedPacket);
}

bool IsDecodingError(std::string_view line) {
    for (const std::string_view error : kDecodingErrors) {
        if (Contains(line, error)) return true;
    }
    return false;
}

// N of "    Last message repeated N times", or 0.
int RepeatCount(std::string_view line) {
    const size_t at = SkipBlanks(line, 0);
    if (!StartsWith(line, at, kRepeated)) return 0;
    int count = 0;
    for (size_t i = at + kRepeated.size(); i < line.size() && line[i] >= '0' && line[i] <= '9';
         ++i) {
        if (count > 100000000) break;
        count = count * 10 + (line[i] - '0');
    }
    return count;
}

// count + more, staying at the largest int where that does not fit: repeat
// counts come from the converter's text and may be anything.
int SaturatingSum(int count, int more) {
    return more > std::numeric_limits<int>::max() - count ? std::numeric_limits<int>::max()
                                                          : count + more;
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

// The milliseconds of the fraction that starts after the dot at `dot`: its
// first three digits, as many as there are (".5" is 500, ".05" 50); 0 for none.
std::int64_t FractionMs(std::string_view line, size_t dot) {
    std::int64_t ms = 0;
    size_t digits = 0;
    for (size_t i = After(dot); i < line.size() && digits < kMaxFractionDigits; ++i, ++digits) {
        if (line[i] < '0' || line[i] > '9') break;
        ms = ms * 10 + (line[i] - '0');
    }
    for (; digits < kMaxFractionDigits; ++digits) ms *= 10;
    return dot == std::string_view::npos ? 0 : ms;
}

// The exact milliseconds of a clock, 0 for a negative one. Each part fits 32
// bits, so the sum fits 64.
std::uint64_t ClockMs(std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
                      std::int64_t fractionMs) {
    const std::int64_t ms = ((hours * 60 + minutes) * 60 + seconds) * 1000 + fractionMs;
    return ms > 0 ? static_cast<std::uint64_t>(ms) : 0;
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
            if (elapsed && ClampedPosition(elapsed->seconds) != shownPosition_)
                update.position = ClampedPosition(elapsed->seconds);
        } catch (const InvalidIntegerError&) {
        }
    }
    return update;
}

std::string ConverterTextReader::FailureReason() const {
    std::string reason;
    const size_t first =
        reasonLines_.size() > kMaxReasonLines ? reasonLines_.size() - kMaxReasonLines : 0;
    for (size_t i = first; i < reasonLines_.size(); ++i) {
        if (!reason.empty()) reason += '\n';
        reason += DecodeConverterText(reasonLines_[i], codePage_);
    }
    return reason;
}

std::vector<std::string> ConverterTextReader::ReasonLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : reasonLines_)
        lines.push_back(DecodeConverterText(line, codePage_));
    return lines;
}

RunText ConverterTextReader::Summary() const {
    RunText run;
    run.durationSeconds = totalSeconds_;
    run.lastTimeSeconds = lastTime_;
    run.decodingErrors = decodingErrors_;
    run.durationMs = durationMs_;
    run.lastTimeMs = lastTimeMs_;
    run.skippedPackets = skippedPackets_;
    run.protectionDetected = ProtectionDetected();
    run.noSpaceLeft = noSpaceLeft_;
    run.finished = finished_;
    return run;
}

// Every progress line counts here, not only the one that moves the bar, and one
// that cannot be read is passed over: the bar's rule alone raises the error.
void ConverterTextReader::NoteElapsedTime(std::string_view progressLine) {
    try {
        if (const auto elapsed = ElapsedOf(progressLine)) {
            if (elapsed->seconds > 0) lastTime_ = elapsed->seconds;
            if (elapsed->ms > 0) lastTimeMs_ = elapsed->ms;
        }
    } catch (const InvalidIntegerError&) {
    }
}

void ConverterTextReader::NoteLogLine(std::string_view line) {
    if (line.find(kClosingStatistics) != std::string_view::npos) finished_ = true;
    if (const int repeats = RepeatCount(line); repeats > 0) {
        if (lastLogLine_ == LogLine::DecodingError)
            decodingErrors_ = SaturatingSum(decodingErrors_, repeats);
        if (lastLogLine_ == LogLine::SkippedPacket)
            skippedPackets_ = SaturatingSum(skippedPackets_, repeats);
        return;
    }
    lastLogLine_ = IsDecodingError(line)   ? LogLine::DecodingError
                   : IsSkippedPacket(line) ? LogLine::SkippedPacket
                                           : LogLine::Other;
    if (lastLogLine_ == LogLine::DecodingError) decodingErrors_ = SaturatingSum(decodingErrors_, 1);
    if (lastLogLine_ == LogLine::SkippedPacket) skippedPackets_ = SaturatingSum(skippedPackets_, 1);
    if (!IsReasonLine(line)) return;
    const std::string_view trimmed = TrimBlanks(line);
    if (protectionNotice_.empty() && IsProtectionNotice(trimmed))
        protectionNotice_ = DecodeConverterText(WithoutLogPrefixes(trimmed), codePage_);
    if (EndsWithError(trimmed, kNoSpaceLeft)) noSpaceLeft_ = true;
    if (!reasonLines_.empty() && reasonLines_.back() == trimmed) return;
    reasonLines_.emplace_back(trimmed);
    if (reasonLines_.size() > kKeptReasonLines) reasonLines_.pop_front();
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

        if (TrimBlanks(line).empty()) continue;
        if (!durationLine && BeginsWithAfterBlanks(line, kDurationField)) durationLine = line;
        if (IsProgressLine(line) && FindTimeField(line) != std::string_view::npos) {
            if (!progressLine) progressLine = line;
            lastProgressLine_ = std::string(line);
            NoteElapsedTime(line);
        } else {
            NoteLogLine(line);
        }
    }

    ProgressUpdate update;
    if (totalSeconds_ == 0 && durationLine) {
        if (const auto total = DurationOf(*durationLine)) {
            totalSeconds_ = total->seconds;
            durationMs_ = total->ms;
            update.maximum = totalSeconds_;
        }
    }
    if (progressLine) {
        if (const auto elapsed = ElapsedOf(*progressLine))
            update.position = ClampedPosition(elapsed->seconds);
    }
    if (update.position) shownPosition_ = update.position;
    return update;
}

// The last progress line often runs a few hundredths past the duration.
int ConverterTextReader::ClampedPosition(int elapsed) const {
    return totalSeconds_ > 0 && elapsed > totalSeconds_ ? totalSeconds_ : elapsed;
}

// "Duration: HH:MM:SS.ff"; none for "Duration: N/A".
std::optional<ConverterTextReader::Clock> ConverterTextReader::DurationOf(
    std::string_view line) const {
    const size_t value = line.find(kDurationField) + kDurationField.size();
    if (IsNotAvailable(line, value)) return std::nullopt;
    size_t colon1, colon2, dot;
    const int hours = IntegerField(FieldUpTo(line, value, ':', &colon1));
    const int minutes = IntegerField(FieldUpTo(line, After(colon1), ':', &colon2));
    const int seconds = IntegerField(FieldUpTo(line, After(colon2), '.', &dot));
    return Clock{ClockSeconds(hours, minutes, seconds),
                 ClockMs(hours, minutes, seconds, FractionMs(line, dot))};
}

// "time=SS.ff" or "time=HH:MM:SS.ff", 0 for a negative time; none for
// "time=N/A".
std::optional<ConverterTextReader::Clock> ConverterTextReader::ElapsedOf(
    std::string_view line) const {
    const size_t value = FindTimeField(line) + kTimeField.size();
    if (IsNotAvailable(line, value)) return std::nullopt;
    size_t dot;
    const std::string_view field = FieldUpTo(line, value, '.', &dot);
    // "-00:00:00.02", "-0.50": the sign belongs to the whole time.
    const bool negative = StartsWith(field, SkipBlanks(field, 0), "-");

    Clock elapsed;
    const size_t colon1 = field.find(':');
    if (colon1 == std::string_view::npos) {
        const int seconds = IntegerField(field);
        elapsed = {seconds, ClockMs(0, 0, seconds, FractionMs(line, dot))};
    } else {
        const size_t colon2 = field.find(':', colon1 + 1);
        if (colon2 == std::string_view::npos ||
            field.find(':', colon2 + 1) != std::string_view::npos) {
            RaiseInvalidField(field);
        }
        const auto h = TryStrToInt(field.substr(0, colon1));
        const auto m = TryStrToInt(field.substr(colon1 + 1, colon2 - colon1 - 1));
        const auto s = TryStrToInt(field.substr(colon2 + 1));
        if (!h || !m || !s) RaiseInvalidField(field);
        elapsed = {ClockSeconds(*h, *m, *s), ClockMs(*h, *m, *s, FractionMs(line, dot))};
    }
    if (negative) return Clock{};
    if (elapsed.seconds < 0) elapsed.seconds = 0;
    return elapsed;
}

int ConverterTextReader::IntegerField(std::string_view field) const {
    if (const auto value = TryStrToInt(field)) return *value;
    RaiseInvalidField(field);
}

void ConverterTextReader::RaiseInvalidField(std::string_view field) const {
    throw InvalidIntegerError(DecodeConverterText(field, codePage_));
}
