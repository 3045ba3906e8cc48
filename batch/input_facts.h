#pragma once

#include <string>

#include "run_verdict.h"

// The input's real size and its ASF header, read without changing anything:
// the only time the program itself reads the input, and then only its header.
// An input that cannot be read gives no header.
InputFacts ReadInputFacts(const std::wstring& inputPath);
