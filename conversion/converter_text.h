#pragma once

// Reads the converter's console text as it arrives through the pipe and turns
// its "Duration: " and "time=" fields into the progress bar's maximum and
// position, in whole seconds; and gathers what the text tells about the run:
// the same times to the millisecond, the spots it could not read, a copy
// protection it noticed, and why it failed.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "code_page.h"

struct ProgressUpdate {
    std::optional<int> maximum;
    std::optional<int> position;
};

// What the converter's text showed of a run.
struct RunText {
    // As the bar showed them, in whole seconds: the duration (0 when unknown)
    // and the last progress time above zero.
    int durationSeconds = 0;
    std::optional<int> lastTimeSeconds;
    // Packets the converter could not decode, with their repeats.
    int decodingErrors = 0;
    // The same times to the millisecond: what the verdict compares.
    std::uint64_t durationMs = 0;
    std::optional<std::uint64_t> lastTimeMs;
    // Packets the file's reader skipped as unreadable, with their repeats.
    int skippedPackets = 0;
    // The converter noticed that the input is copy-protected.
    bool protectionDetected = false;
    // It could not write all of the output: the disk is full.
    bool noSpaceLeft = false;
    // It printed the statistics it closes every run it carried to the end
    // with ("… muxing overhead: 0.28%"): a converter ended by someone else
    // never gets there.
    bool finished = false;
};

class ConverterTextReader {
public:
    // An unfinished line longer than this keeps only its beginning, where the
    // fields are.
    static constexpr size_t kMaxHeldLine = 4096;
    // How many of its last reason lines are kept for telling why it failed.
    static constexpr size_t kKeptReasonLines = 6;

    explicit ConverterTextReader(const CodePage& codePage) : codePage_(codePage) {}

    // Reads one chunk: the text of one read from the pipe. The lines it
    // completes are read now; an unfinished last line waits for the next chunk,
    // so that a field cut in two by the pipe is read whole.
    //
    // Of the lines read, the first that begins with "Duration: " sets the
    // maximum while no duration above zero is known, and the first progress
    // line (one that begins with "frame=", "size=" or "Lsize=") that holds a
    // "time=" field sets the position. Raises InvalidIntegerError for a field
    // that holds no readable number.
    ProgressUpdate ReadChunk(std::string_view text);

    // The converter has ended: an unfinished last line is read as complete,
    // and the position is the one of the last progress line of all, so that
    // the bar ends where the converter did.
    ProgressUpdate Finish();

    // The input's duration in whole seconds; 0 while unknown.
    int TotalSeconds() const { return totalSeconds_; }
    // The same to the millisecond ("Duration: HH:MM:SS.ff", a fraction of any
    // number of digits); 0 while unknown.
    std::uint64_t DurationMs() const { return durationMs_; }

    // The elapsed time of the last progress line that gave one above zero, in
    // whole seconds: how much of the input the converter got through. A time
    // of zero is no evidence (some builds end with it after a whole run).
    std::optional<int> LastTimeSeconds() const { return lastTime_; }
    // The same to the millisecond: the last progress time above zero.
    std::optional<std::uint64_t> LastTimeMs() const { return lastTimeMs_; }

    // How many times the converter reported a packet it could not decode.
    int DecodingErrors() const { return decodingErrors_; }
    // How many packets the file's reader skipped because they belong to no
    // stream of the file ("ff asf skip N (unknown stream)"): damaged data.
    int SkippedPackets() const { return skippedPackets_; }

    // Whether the converter noticed that the input is copy-protected
    // ("DRM protected stream detected, …" or "Ext DRM protected stream
    // detected, …"), and that line as UTF-8 without its log prefix.
    bool ProtectionDetected() const { return !protectionNotice_.empty(); }
    const std::string& ProtectionNotice() const { return protectionNotice_; }

    // Whether the converter said it could not write for lack of space.
    bool NoSpaceLeft() const { return noSpaceLeft_; }
    // Whether it printed the statistics that close a run carried to the end.
    bool Finished() const { return finished_; }

    // The converter's last lines that say why it stopped (at most three, in
    // order, as UTF-8, one a line): its own messages, not its banner, the
    // description of the files, its guess of a channel layout, progress or
    // statistics.
    std::string FailureReason() const;
    // The same kind of lines, up to kKeptReasonLines of the last, oldest first.
    std::vector<std::string> ReasonLines() const;

    // All that the text showed of the run.
    RunText Summary() const;

private:
    // A time field: whole seconds for the bar, wrapping as the converter's
    // own 32-bit fields would, and exact milliseconds (0 for a negative time).
    struct Clock {
        int seconds = 0;
        std::uint64_t ms = 0;
    };
    enum class LogLine { Other, DecodingError, SkippedPacket };

    ProgressUpdate ReadLines(std::string_view lines);
    void NoteLogLine(std::string_view line);
    void NoteElapsedTime(std::string_view progressLine);
    void HoldUnfinishedLine(std::string_view text);
    std::optional<Clock> DurationOf(std::string_view line) const;
    std::optional<Clock> ElapsedOf(std::string_view line) const;
    int ClampedPosition(int elapsed) const;
    int IntegerField(std::string_view field) const;
    [[noreturn]] void RaiseInvalidField(std::string_view field) const;

    const CodePage& codePage_;
    int totalSeconds_ = 0;
    std::uint64_t durationMs_ = 0;
    std::string unfinishedLine_;
    std::string lastProgressLine_;
    std::optional<int> shownPosition_;
    std::optional<int> lastTime_;
    std::optional<std::uint64_t> lastTimeMs_;
    int decodingErrors_ = 0;
    int skippedPackets_ = 0;
    LogLine lastLogLine_ = LogLine::Other;
    std::string protectionNotice_;
    bool noSpaceLeft_ = false;
    bool finished_ = false;
    std::deque<std::string> reasonLines_;
};
