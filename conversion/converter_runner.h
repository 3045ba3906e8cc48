#pragma once

#include <string>

#include "progress_display.h"

// Runs the converter with the given command line, hidden, and shows its
// progress on the display until it ends. Raises InvalidIntegerError for an
// unreadable progress field, ConverterRunError when the converter cannot be
// found, started or read, or ends with a failure.
void RunWithProgress(const std::string& commandLine, ProgressDisplay& display);
