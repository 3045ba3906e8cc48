/*
 * Builds the Korean texts that tell the user why a conversion failed or what is missing from its
 * result. Most are fixed sentences; the others take in an error or exit code, a format name, a
 * count or lengths. Lengths arrive in milliseconds and pass through RoundedDiv into ClockText or
 * TenthsText. FormatLengths chooses the form for a pair, so that a whole and its part read
 * differently where tenths can show it. No state is kept between calls.
 */
#include "conversion_messages.h"

#include <cstdio>

#include "converter_contract.h"

namespace {

// Under ten seconds, lengths are told in tenths of a second.
constexpr std::uint64_t kTenthsBelowMs = 10000;
// Compared with tenths that are already rounded, so 59,950 ms counts as 600 tenths and reads
// "1:00.0", not "60.0초".
constexpr std::uint64_t kTenthsPerMinute = 600;

std::uint64_t RoundedDiv(std::uint64_t value, std::uint64_t unit) {
    // Halves round up: 1,500 by 1,000 gives 2, and 1,499 gives 1. Testing the remainder, instead
    // of adding half a unit to value first, cannot overflow for lengths near the top of the range.
    // The unit must not be zero.
    return value / unit + (value % unit >= (unit + 1) / 2 ? 1 : 0);
}

// m:ss, or h:mm:ss from one hour on.
std::string ClockText(std::uint64_t seconds) {
    // Room for the longest result: 20 digits of hours, ":59:59" and the terminating zero take 27
    // characters.
    char text[40];
    if (seconds >= 3600) {
        std::snprintf(
            text, sizeof text, "%llu:%02u:%02u", static_cast<unsigned long long>(seconds / 3600),
            static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
    } else {
        // Below an hour the minutes are not padded, and the value fits the narrower type: 65
        // seconds give "1:05", while 3,725 take the branch above and give "1:02:05".
        std::snprintf(text, sizeof text, "%u:%02u", static_cast<unsigned>(seconds / 60),
                      static_cast<unsigned>(seconds % 60));
    }
    return text;
}

// "1.7초", or as a clock with tenths: "1:00.4".
std::string TenthsText(std::uint64_t tenths, bool asClock) {
    const std::string tenth = "." + std::to_string(tenths % 10);
    // The clock form drops the unit: 604 tenths give "1:00.4" as a clock, but 17 tenths give
    // "1.7초" without it.
    return asClock ? ClockText(tenths / 10) + tenth : std::to_string(tenths / 10) + tenth + "초";
}

}  // namespace

std::string ConverterNotFoundMessage() {
    return "ffmpeg.exe를 찾을 수 없습니다. Velmora.exe와 같은 폴더나 PATH에 있는 폴더에 "
           "두십시오.";
}

std::string ConverterNotStartedMessage(std::uint32_t errorCode) {
    return "ffmpeg.exe를 실행할 수 없습니다 (오류 코드 " + std::to_string(errorCode) + ").";
}

std::string ConverterFailedMessage(std::uint32_t exitCode, const std::string& reason) {
    std::string message = "변환하지 못했습니다 (종료 코드 " + FormatExitCode(exitCode) + ").";
    // The reason goes on a line of its own; without one, no empty line is left at the end of the
    // message.
    if (!reason.empty()) message += "\n" + reason;
    return message;
}

std::string PipeNotCreatedMessage(std::uint32_t errorCode) {
    return "ffmpeg.exe의 출력을 읽을 파이프를 만들 수 없습니다 (오류 코드 " +
           std::to_string(errorCode) + ").";
}

std::string ExitCodeUnreadableMessage(const std::string& errorText, std::uint32_t errorCode) {
    const std::string code = "오류 코드 " + std::to_string(errorCode);
    // With a system text the code follows it in parentheses; without one the code stands alone
    // after the colon, so the sentence never ends on nothing.
    return "ffmpeg.exe가 변환을 마쳤는지 알 수 없어 MP3를 만들지 않았습니다: " +
           (errorText.empty() ? code : errorText + " (" + code + ")") + ".";
}

std::string UnsupportedProcessorMessage() {
    return "이 PC의 프로세서에서는 ffmpeg.exe를 실행할 수 없습니다. Velmora와 함께 받은 "
           "ffmpeg.exe는 SSE2를 지원하는 프로세서가 필요합니다. 오래된 프로세서용으로 만든 다른 "
           "ffmpeg.exe를 Velmora.exe와 같은 폴더에 두십시오.";
}

std::string ProtectedInputMessage() {
    return "DRM(복제 방지)으로 보호된 파일이라 변환할 수 없습니다. 이 파일의 라이선스를 가진 "
           "프로그램(파일을 구입하거나 내려받은 곳의 플레이어)에서 재생하십시오. Velmora로는 "
           "보호를 풀 수 없습니다.";
}

std::string NoOutputMessage() {
    return "ffmpeg.exe가 변환을 마쳤다고 알렸지만 소리가 담긴 MP3가 만들어지지 않았습니다.";
}

std::string DiskFullMessage() {
    return "디스크 공간이 부족합니다. 공간을 비운 뒤 다시 변환하십시오.";
}

std::string OutputIsFolderMessage() {
    return "MP3를 만들 자리에 같은 이름의 폴더가 있습니다. 폴더의 이름을 바꾸거나 폴더를 옮긴 뒤 "
           "다시 변환하십시오.";
}

std::string InputInUseMessage() {
    return "다른 프로그램이 WMA 파일을 사용하고 있어 읽을 수 없습니다. 그 프로그램을 닫은 뒤 "
           "다시 변환하십시오.";
}

std::string NotWmaMessage(FileKind kind) {
    // Other leaves the switch for the general sentence at the end, which makes no claim about what
    // the file really is. A new kind without a case of its own ends there as well.
    switch (kind) {
        case FileKind::Empty:
            return "빈 파일(0바이트)이라 변환할 수 없습니다. 원본 파일을 다시 복사하거나 "
                   "내려받으십시오.";
        case FileKind::Mp3:
            return "WMA 파일이 아니라 이름만 .wma인 MP3 파일입니다. 변환할 필요 없이 확장자를 "
                   ".mp3로 바꾸어 쓰십시오.";
        case FileKind::Wave:
            return "WMA 파일이 아니라 이름만 .wma인 WAV 파일입니다.";
        case FileKind::Mp4:
            return "WMA 파일이 아니라 이름만 .wma인 MP4(M4A) 파일입니다.";
        case FileKind::Flac:
            return "WMA 파일이 아니라 이름만 .wma인 FLAC 파일입니다.";
        case FileKind::Ogg:
            return "WMA 파일이 아니라 이름만 .wma인 Ogg 파일입니다.";
        case FileKind::Other:
            break;
    }
    return "WMA 파일이 아닙니다. 이름은 .wma이지만 내용이 WMA 형식이 아닙니다.";
}

std::string UnfinishedRunMessage() {
    return "ffmpeg.exe가 MP3를 다 만들기 전에 종료되었습니다. 다른 프로그램이 ffmpeg.exe를 "
           "종료했을 수 있습니다. 다시 변환하십시오.";
}

std::string AlreadyMp3Message() {
    return "이미 MP3 파일이라 변환하지 않았습니다. .wma 파일을 고르십시오.";
}

std::string PathTooLongMessage() { return "경로가 너무 길어 변환할 수 없습니다."; }

std::string DecoderMissingMessage(const std::string& format) {
    // An unknown format needs a sentence of its own, as an empty name in the one below would leave
    // a gap before the word for decoder.
    if (format.empty())
        return "이 ffmpeg.exe에는 이 파일 형식의 디코더가 없습니다. 이 형식을 변환할 수 "
               "있는 ffmpeg.exe를 Velmora.exe와 같은 폴더에 두십시오.";
    return "이 ffmpeg.exe에는 " + format +
           " 디코더가 없습니다. 이 형식을 변환할 수 있는 ffmpeg.exe를 Velmora.exe와 같은 "
           "폴더에 두십시오.";
}

std::string TooDamagedMessage() { return "원본 파일이 너무 많이 손상되어 변환할 수 없습니다."; }

std::string InputUnreadableMessage() {
    return "원본 파일을 읽을 수 없습니다. 읽을 권한이 없거나 다른 프로그램이 파일을 사용하고 "
           "있습니다.";
}

std::string Mp3UnwritableMessage() {
    return "MP3 파일을 저장할 수 없습니다. 그 폴더에 쓰기 권한이 없거나 다른 프로그램이 파일을 "
           "사용하고 있습니다.";
}

std::string FileInaccessibleMessage() {
    return "파일에 접근할 수 없습니다. 권한이 없거나 다른 프로그램이 파일을 사용하고 있습니다.";
}

std::string InputNotFoundMessage() { return "원본 파일을 찾을 수 없습니다."; }

std::string OutputFolderNotFoundMessage() { return "MP3를 저장할 폴더를 찾을 수 없습니다."; }

std::string FileOrFolderNotFoundMessage() { return "파일이나 폴더를 찾을 수 없습니다."; }

std::string NotWmaOrDamagedMessage() { return "WMA 파일이 아니거나 손상된 파일입니다."; }

std::string DamagedWarning(int damagedSpots) {
    return "변환했지만 원본의 손상된 곳 " + std::to_string(damagedSpots) + "군데를 건너뛰었습니다.";
}

std::string ShortWarning(std::uint64_t totalMs, std::uint64_t convertedMs, bool keptOldFile) {
    const auto [total, converted] = FormatLengths(totalMs, convertedMs);
    std::string warning = "변환이 끝났지만 전체 " + total + " 중 " + converted +
                          "만 변환되었습니다. 원본 파일이 잘렸거나 손상되었을 수 있습니다.";
    if (keptOldFile) warning += "\n기존 MP3는 그대로 두었습니다.";
    return warning;
}

std::string TooShortToKeepWarning(std::uint64_t totalMs, std::uint64_t convertedMs) {
    // Passes false because the line about an old MP3 left in place would contradict the one added
    // here, that no MP3 was left.
    return ShortWarning(totalMs, convertedMs, false) +
           "\n변환된 부분이 1초도 되지 않아 MP3를 남기지 않았습니다.";
}

std::string WithDetailAtEnd(std::string message, const std::string& detail) {
    // The period is taken off and put back after the detail: "A." with " (1)" becomes "A (1).".
    // The detail must bring its own leading space. A message without a period gains one.
    const bool endsSentence = !message.empty() && message.back() == '.';
    if (endsSentence) message.pop_back();
    return message + detail + ".";
}

std::string FormatLength(std::uint64_t ms) { return ClockText(RoundedDiv(ms, 1000)); }

std::string FormatLengthInTenths(std::uint64_t ms) {
    return TenthsText(RoundedDiv(ms, 100), RoundedDiv(ms, 100) >= kTenthsPerMinute);
}

std::pair<std::string, std::string> FormatLengths(std::uint64_t totalMs,
                                                  std::uint64_t convertedMs) {
    std::pair<std::string, std::string> lengths{FormatLength(totalMs), FormatLength(convertedMs)};
    // 180,000 and 179,800 ms both round to "3:00", so they are told as "3:00.0" and "2:59.8".
    // Lengths that differ by less than a tenth can still come out the same.
    if (lengths.first == lengths.second || totalMs < kTenthsBelowMs) {
        // Both in the form of the whole, so that they read alike.
        const bool asClock = RoundedDiv(totalMs, 100) >= kTenthsPerMinute;
        // The whole decides for both: with 60,000 and 59,800 ms the part reads "0:59.8" beside
        // "1:00.0", though alone it would be "59.8초".
        lengths = {TenthsText(RoundedDiv(totalMs, 100), asClock),
                   TenthsText(RoundedDiv(convertedMs, 100), asClock)};
    } else if (RoundedDiv(convertedMs, 1000) == 0) {
        // "0:00" would say that nothing came through.
        lengths.second = TenthsText(RoundedDiv(convertedMs, 100), false);
    }
    return lengths;
}
