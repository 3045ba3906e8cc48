#pragma once

// One converter run in progress: the converter started hidden with its
// standard output and standard error led into a pipe, whose text is read
// whenever the caller asks. Nothing here waits: several runs can be in
// progress on the window's one thread, which waits on their process handles
// and its message queue together (WaitForConverters) and reads every run's
// pipe at least once a poll period.

#include <windows.h>

#include <string>
#include <vector>

#include "ansi_code_page.h"
#include "converter_process.h"
#include "converter_text.h"
#include "failure_reasons.h"
#include "run_verdict.h"
#include "scoped_handle.h"

// How long the window's thread waits before it reads every pipe again.
inline constexpr DWORD kPollPeriodMs = 500;

class ConverterRun {
public:
    // Starts the converter. Raises ConverterRunError when the pipe cannot be
    // made or the converter cannot be started.
    ConverterRun(const std::wstring& converterPath, const std::wstring& commandLine);
    // A converter still running is ended.
    ~ConverterRun() = default;
    ConverterRun(const ConverterRun&) = delete;
    ConverterRun& operator=(const ConverterRun&) = delete;

    HANDLE Process() const { return converter_.Handle(); }
    bool HasEnded() const;

    // Reads what the pipe holds now, and no more: a process that inherited
    // the pipe from the converter and goes on writing cannot keep the caller
    // here. Gives what that text moves on the bar. Raises InvalidIntegerError
    // for a progress field that holds no readable number.
    ProgressUpdate ReadWaitingText();
    // Once the converter has ended: reads what is left, the last unfinished
    // line included, and gives the bar's final update.
    ProgressUpdate Finish();
    // What the text showed of a run that ended with exit code 0. Raises
    // ConverterRunError for any other exit code, with the converter's reason
    // in Korean and its own line, without the paths it was given in front.
    RunText Result(const ConverterPaths& paths = {}) const;

    const ConverterTextReader& Text() const { return reader_; }

private:
    // Declared so that the converter is ended before its pipe closes.
    AnsiCodePage codePage_;
    ConverterTextReader reader_;
    ScopedHandle pipeWrite_;
    ScopedHandle pipeRead_;
    ConverterProcess converter_;
};

// Why WaitForConverters returned, and, for an ended converter, which one (of
// several that ended, the first in the list; the next wait gives the next).
struct Wakeup {
    enum class Reason { ConverterEnded, Signalled, WindowInput, Timeout } reason;
    size_t converter = 0;
};

// Waits until one of the converters ends, one of the other handles (events
// of the caller's) is signalled, input for the thread's windows arrives, or
// the timeout passes, whichever comes first. At most kMaxWaitedConverters
// converters can be waited on at once with kMaxOtherWaits other handles and
// the queue.
inline constexpr size_t kMaxOtherWaits = 2;
inline constexpr size_t kMaxWaitedConverters = MAXIMUM_WAIT_OBJECTS - 1 - kMaxOtherWaits;
Wakeup WaitForConverters(const std::vector<HANDLE>& processes, DWORD timeoutMs,
                         const std::vector<HANDLE>& others = {});

// Both updates, the later one's fields winning.
ProgressUpdate Merged(ProgressUpdate earlier, const ProgressUpdate& later);
