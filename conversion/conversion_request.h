#pragma once

// Turns the path the user chose into the output path and the converter's
// command line.

#include <stdexcept>
#include <string>
#include <string_view>

// Raised for a request that must not reach the converter.
class ConversionRequestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// CreateProcess takes at most 32,767 characters, the terminating zero included.
inline constexpr size_t kMaxCommandLineLength = 32766;

// Whether two names denote the same file for the file system. On Windows that
// is an ordinal comparison that ignores case for every letter.
using SameFileName = bool (*)(std::wstring_view a, std::wstring_view b);

// The input path with its final extension replaced by ".mp3" (appended when the
// name has none). Raises ConversionRequestError when that names the input file
// itself: the converter, told to overwrite, would destroy it.
std::wstring MakeOutputFileName(const std::wstring& inputPath, SameFileName sameFileName);

// ffmpeg.exe -i "<input>" -vn -id3v2_version 0 -threads 1 -ab 128k -y -f mp3 "<output>".
// Raises ConversionRequestError when the line is too long to start a process.
std::wstring MakeConverterCommand(const std::wstring& inputPath, const std::wstring& outputPath);
