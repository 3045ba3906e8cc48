#pragma once

// Tells in Korean why the converter failed, from the lines it printed: a table
// from its own words (a system error text such as "Permission denied", a
// missing decoder, its notice of a protected input) to reasons a user can
// read, followed by the converter's line that gave it away.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ConverterTextReader;

// The paths the converter was given, as UTF-8: it prints them in front of
// many of its lines ("C:\음악\곡.wma: Invalid data found when processing
// input"), where they would only repeat the file's name.
struct ConverterPaths {
    std::string input;
    std::string output;
};

// The message for a run that ended with a non-zero exit code (UTF-8), which
// never names the file (a batch report puts its name in front):
//
//  - a converter that met an instruction the processor does not have: that
//    it cannot run on this PC, and what to do, whatever it printed;
//  - a reason the table knows: the Korean reason, then on a line of its own
//    "(ffmpeg.exe: <the converter's line>)" before the reason's last period,
//    the line without its log prefix and without a path in front ("WMA 파일이
//    아니거나 손상된 파일입니다\n(ffmpeg.exe: Invalid data found when
//    processing input)."). Where several
//    reasons show, the strongest wins: a protected input, a missing decoder,
//    a file too damaged to decode, a full disk, a refused access, a missing
//    file, data that is no WMA;
//  - any other: "변환하지 못했습니다 (종료 코드 N).", then the converter's last
//    lines of reason (at most three, paths in front removed), leaving out its
//    closing words ("Conversion failed!", "Error opening input file …."),
//    which say nothing of why, unless there is nothing else.
//
// reasonLines: the converter's last reason lines, oldest first;
// protectionNotice: its notice of a protected input, empty when it gave none.
std::string FailedRunMessage(std::uint32_t exitCode, const std::vector<std::string>& reasonLines,
                             std::string_view protectionNotice, const ConverterPaths& paths);

// The same from what a reader gathered of the run.
std::string FailedRunMessage(std::uint32_t exitCode, const ConverterTextReader& reader,
                             const ConverterPaths& paths);
