#pragma once

// What this program fixes about the outside converter: its name, its options,
// where it is looked for, and how its failures are told to the user.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// How its failures are told: the conversion logic's messages.
#include "conversion_messages.h"

inline constexpr wchar_t kConverterName[] = L"ffmpeg.exe";
// No tag and no picture from the converter: the program writes the MP3's
// whole tag itself once the converter has ended. The Xing/Info frame stays.
inline constexpr wchar_t kConverterTagOptions[] = L"-vn -id3v2_version 0";
// One thread for the output: several converters run at once, one per
// processor, and the pool of threads each would otherwise start for its
// filters, one per processor, only contends with the others (a short file
// never uses it). Then audio at 128 kbit/s, overwrite the output without
// asking, MP3 format.
inline constexpr wchar_t kConverterOptions[] = L"-threads 1 -ab 128k -y -f mp3";

// Raised when the converter cannot be started or read, or fails.
class ConverterRunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised when there is no converter to run: nothing else can work then.
class ConverterNotFoundError : public ConverterRunError {
public:
    ConverterNotFoundError();
};

// The full paths at which the converter is looked for, in order: the program's
// own folder, then each folder of the search path. The current folder is never
// one of them (the open dialog moves it to wherever the user browsed, where a
// planted ffmpeg.exe could sit), nor is an empty or relative entry.
std::vector<std::wstring> ConverterCandidates(std::wstring_view programFolder,
                                              std::wstring_view searchPath);

// The exit code of a program that met an instruction its processor does not
// have (STATUS_ILLEGAL_INSTRUCTION): the shipped converter needs SSE2.
inline constexpr std::uint32_t kIllegalInstructionExitCode = 0xC000001Du;

// Exit codes from 0xC0000000 up are NTSTATUS failures, shown in hex as
// Windows documents them ("0xC0000005"); others in decimal.
std::string FormatExitCode(std::uint32_t exitCode);
