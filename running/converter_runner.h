#pragma once

#include <stdexcept>
#include <string>

#include "progress_display.h"
#include "run_verdict.h"

// Raised when a run ends because the user asked it to stop.
class RunStoppedError : public std::runtime_error {
public:
    RunStoppedError() : std::runtime_error("변환을 멈췄습니다") {}
};

// Runs the converter with the given command line, hidden, and shows its
// progress on the display until it ends. Gives what its text showed of a run
// that ended with exit code 0. Raises InvalidIntegerError for an unreadable
// progress field, ConverterRunError when the converter cannot be started or
// read or ends with a failure, RunStoppedError when the display asks for the
// run to stop; the converter is ended then.
RunText RunWithProgress(const std::wstring& converterPath, const std::wstring& commandLine,
                        ProgressDisplay& display);
