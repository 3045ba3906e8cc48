#pragma once

// The input file as the road reads it, without changing anything: the only
// times the program itself reads the input, and then only its header
// (conversion's input_facts.h says what is read of it).

#include <cstdint>
#include <optional>
#include <string>

#include "file_by_handle.h"
#include "input_facts.h"

// The input's facts, with its last-write time. An input that cannot be read
// gives no header. Raises ConversionRequestError when another program holds
// the input open without letting it be read, and when it is empty or no ASF
// file at all. inputPath: as file calls take it (FilePath::ForCalls).
// asOpened: where given, set to the file's own facts (its identity, size and
// last-write time) as its header was read, when it could be read.
InputFacts ReadInputFile(const std::wstring& inputPath,
                         std::optional<FileFacts>* asOpened = nullptr);

// The play time the input's header declares, from its first 64 KB: in
// milliseconds (none when unknown), or to the nearest second (0 when unknown).
std::optional<std::uint64_t> ReadDeclaredPlayMs(const std::wstring& inputPath);
int ReadDeclaredSeconds(const std::wstring& inputPath);
