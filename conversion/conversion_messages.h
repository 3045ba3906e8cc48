#pragma once

// Every message of the conversion logic to the user (UTF-8), and the lengths
// they tell. None names the file: a batch report puts its name in front.
// Each ends every sentence with a period, the last one too, so that a message
// reads right alone, after another and joined into one line of a report.

#include <cstdint>
#include <string>
#include <utility>

#include "file_kind.h"

// The user-facing texts of the converter's failures (UTF-8). The reason is
// what the converter said last about why, one line each, as it said it
// (FailedRunMessage in failure_reasons.h tells the reason in Korean).
std::string ConverterNotFoundMessage();
std::string ConverterNotStartedMessage(std::uint32_t errorCode);
std::string ConverterFailedMessage(std::uint32_t exitCode, const std::string& reason);
std::string PipeNotCreatedMessage(std::uint32_t errorCode);
// The system would not say how the converter ended (errorText: the system's
// own text for errorCode, empty when it has none).
std::string ExitCodeUnreadableMessage(const std::string& errorText, std::uint32_t errorCode);
// The converter cannot run on this PC's processor.
std::string UnsupportedProcessorMessage();

// Why one file cannot be converted, in words of their own (UTF-8). None names
// the file: a batch report puts its name in front.
//
// The input is copy-protected: its header says so (no converter is run), or
// the converter noticed it.
std::string ProtectedInputMessage();
// The converter ended as if it had succeeded, but left no MP3, an empty one,
// or one without a single audio frame.
std::string NoOutputMessage();
// The disk of the output is full.
std::string DiskFullMessage();
// A folder stands at the path where the MP3 should go.
std::string OutputIsFolderMessage();
// Another program holds the input open, so that it cannot be read.
std::string InputInUseMessage();
// The input is no WMA at all: empty, or a file of another kind under a .wma
// name (which kind, where its first bytes tell).
std::string NotWmaMessage(FileKind kind);
// The converter ended before it had written the whole MP3, without saying
// why: someone else ended it.
std::string UnfinishedRunMessage();

// The request: an MP3 chosen as the input, a command line too long.
std::string AlreadyMp3Message();
std::string PathTooLongMessage();

// The converter's failures, as its own words tell them (failure_reasons.h):
// a decoder the build lacks (format: its name, such as "WMA Lossless";
// empty when it is not known), a file too damaged to decode, access to the
// input, the MP3 or a file refused, the input, the output's folder or a file
// not found, data that is no WMA.
std::string DecoderMissingMessage(const std::string& format);
std::string TooDamagedMessage();
std::string InputUnreadableMessage();
std::string Mp3UnwritableMessage();
std::string FileInaccessibleMessage();
std::string InputNotFoundMessage();
std::string OutputFolderNotFoundMessage();
std::string FileOrFolderNotFoundMessage();
std::string NotWmaOrDamagedMessage();

// The warnings of a run that came through damaged or only in part:
// keptOldFile, an existing MP3 left in place of the partial one.
std::string DamagedWarning(int damagedSpots);
std::string ShortWarning(std::uint64_t totalMs, std::uint64_t convertedMs, bool keptOldFile);
// The same for a partial result too short to be kept where no MP3 stood.
std::string TooShortToKeepWarning(std::uint64_t totalMs, std::uint64_t convertedMs);

// The message with a detail (the converter's own words in parentheses, an
// exit code) put at the end of its last sentence, before its period.
std::string WithDetailAtEnd(std::string message, const std::string& detail);

// A length to the nearest second: m:ss, or h:mm:ss from one hour on.
std::string FormatLength(std::uint64_t ms);
// A length to the nearest tenth of a second: "1.7초", or m:ss.s from one
// minute on.
std::string FormatLengthInTenths(std::uint64_t ms);
// The two lengths of one message, as FormatLength gives them; in tenths where
// those would read the same, or where the whole is under ten seconds and
// whole seconds would hide too much of it ("1.7초" and "1.3초"); a part
// under half a second in tenths of seconds ("3:00" and "0.4초").
std::pair<std::string, std::string> FormatLengths(std::uint64_t totalMs, std::uint64_t convertedMs);
