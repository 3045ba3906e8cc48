#pragma once

// What this program fixes about the outside converter: its name, its options,
// where it is looked for, and how its failures are told to the user.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

inline constexpr wchar_t kConverterName[] = L"ffmpeg.exe";
// A cover picture copied as it is (no image encoder needed), ID3 version 2.3
// tags, audio at 128 kbit/s, overwrite the output without asking, MP3 format.
inline constexpr wchar_t kConverterOptions[] = L"-c:v copy -id3v2_version 3 -ab 128k -y -f mp3";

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

// Exit codes from 0xC0000000 up are NTSTATUS failures, shown in hex as
// Windows documents them ("0xC0000005"); others in decimal.
std::string FormatExitCode(std::uint32_t exitCode);

// The user-facing texts of the converter's failures (UTF-8). The reason is
// what the converter said last about why, one line each.
std::string ConverterNotFoundMessage();
std::string ConverterNotStartedMessage(std::uint32_t errorCode);
std::string ConverterFailedMessage(std::uint32_t exitCode, const std::string& reason);
std::string PipeNotCreatedMessage(std::uint32_t errorCode);
