#pragma once

#include <string>

#include "run_verdict.h"

// The input's real size and its ASF header, read without changing anything:
// the only times the program itself reads the input, and then only its header.
// An input that cannot be read gives no header. Raises ConversionRequestError
// when another program holds the input open without letting it be read, and
// when the input is empty or no ASF file at all. inputPath: as file calls
// take it (PathForFileCalls).
InputFacts ReadInputFacts(const std::wstring& inputPath);

// The play time the input's header declares, in milliseconds, from its first
// 64 KB (as ReadDeclaredSeconds); none when unknown.
std::optional<std::uint64_t> ReadDeclaredPlayMs(const std::wstring& inputPath);

// The play time the input's header declares, from its first bytes only (the
// header's own objects come before its tags and cover picture); 0 when the
// file cannot be read or declares none.
int ReadDeclaredSeconds(const std::wstring& inputPath);

// The play time a header declares, to the nearest second, at most a
// thousand hours; 0 for none.
int PlaySecondsOf(const std::optional<AsfFileProperties>& header);
