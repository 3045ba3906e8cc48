#pragma once

// Reads the converter's console text as it arrives through the pipe and turns
// its "Duration: " and "time=" fields into the progress bar's maximum and
// position, in whole seconds.

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "code_page.h"

struct ProgressUpdate {
    std::optional<int> maximum;
    std::optional<int> position;
};

class ConverterTextReader {
public:
    // An unfinished line longer than this keeps only its beginning, where the
    // fields are.
    static constexpr size_t kMaxHeldLine = 4096;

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

    // The elapsed time of the last progress line that gave one above zero, in
    // whole seconds: how much of the input the converter got through. A time
    // of zero is no evidence (some builds end with it after a whole run).
    std::optional<int> LastTimeSeconds() const { return lastTime_; }

    // How many times the converter reported a packet it could not decode.
    int DecodingErrors() const { return decodingErrors_; }

    // The converter's last lines that say why it stopped (at most three, in
    // order, as UTF-8, one a line): its own messages, not its banner, the
    // description of the files, progress or statistics.
    std::string FailureReason() const;

private:
    ProgressUpdate ReadLines(std::string_view lines);
    void NoteLogLine(std::string_view line);
    void NoteElapsedTime(std::string_view progressLine);
    void HoldUnfinishedLine(std::string_view text);
    std::optional<int> DurationOf(std::string_view line) const;
    std::optional<int> ElapsedOf(std::string_view line) const;
    int ClampedPosition(int elapsed) const;
    int IntegerField(std::string_view field) const;
    [[noreturn]] void RaiseInvalidField(std::string_view field) const;

    const CodePage& codePage_;
    int totalSeconds_ = 0;
    std::string unfinishedLine_;
    std::string lastProgressLine_;
    std::optional<int> shownPosition_;
    std::optional<int> lastTime_;
    int decodingErrors_ = 0;
    bool lastLogLineWasDecodingError_ = false;
    std::deque<std::string> reasonLines_;
};
