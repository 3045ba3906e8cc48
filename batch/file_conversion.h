#pragma once

// One file's road: from the chosen input to an MP3 beside it, with an old MP3
// of that name kept until the new one is whole.

#include <string>

#include "progress_display.h"
#include "run_verdict.h"

struct FileResult {
    RunVerdict verdict;
    // What the user should be told of a conversion that was not whole (UTF-8).
    std::string warning;
};

// Converts the file, the bar following, and judges the result: a cut or short
// one never replaces an existing MP3. Raises what the request, the lookup and
// the runner raise (ConversionRequestError, ConverterNotFoundError,
// ConverterRunError, InvalidIntegerError, RunStoppedError); whatever the run
// left at the output path is removed then, and an old file goes back.
FileResult ConvertFile(const std::wstring& inputPath, ProgressDisplay& display);
