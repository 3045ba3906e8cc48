#include "converter_contract.h"

#include <cstdio>

#include "path_text.h"

namespace {

bool IsAbsoluteFolder(const std::string& folder) {
    const bool driveRooted =
        folder.size() >= 3 && folder[1] == ':' && (folder[2] == '\\' || folder[2] == '/');
    const bool unc = folder.size() >= 2 && folder[0] == '\\' && folder[1] == '\\';
    return driveRooted || unc;
}

}  // namespace

std::vector<std::string> ConverterCandidates(const std::string& programFolder,
                                             const std::string& searchPath,
                                             const CodePage& codePage) {
    std::vector<std::string> candidates;
    const auto consider = [&](const std::string& folder) {
        if (IsAbsoluteFolder(folder))
            candidates.push_back(JoinPath(folder, kConverterName, codePage));
    };
    consider(programFolder);
    size_t start = 0;
    while (start <= searchPath.size()) {
        size_t end = searchPath.find(';', start);
        if (end == std::string::npos) end = searchPath.size();
        consider(searchPath.substr(start, end - start));
        start = end + 1;
    }
    return candidates;
}

std::string FolderOf(const std::string& filePath, const CodePage& codePage) {
    const size_t separator = LastSeparator(filePath, codePage);
    return separator == std::string::npos ? std::string() : filePath.substr(0, separator);
}

std::string FormatExitCode(std::uint32_t exitCode) {
    char text[16];
    std::snprintf(text, sizeof text, exitCode >= 0xC0000000u ? "0x%08X" : "%u",
                  static_cast<unsigned>(exitCode));
    return text;
}

std::string ConverterNotFoundMessage() {
    return "ffmpeg.exe를 찾을 수 없습니다. 프로그램과 같은 폴더나 PATH에 두십시오";
}

std::string ConverterNotStartedMessage(std::uint32_t errorCode) {
    return "ffmpeg.exe를 실행할 수 없습니다 (오류 코드 " + std::to_string(errorCode) + ")";
}

std::string ConverterFailedMessage(std::uint32_t exitCode, const std::string& lastLine) {
    std::string message = "변환하지 못했습니다 (종료 코드 " + FormatExitCode(exitCode) + ")";
    if (!lastLine.empty()) message += "\n" + lastLine;
    return message;
}

std::string PipeNotCreatedMessage(std::uint32_t errorCode) {
    return "ffmpeg.exe의 출력을 읽을 파이프를 만들 수 없습니다 (오류 코드 " +
           std::to_string(errorCode) + ")";
}
