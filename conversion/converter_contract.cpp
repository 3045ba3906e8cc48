#include "converter_contract.h"

#include <cstdio>

#include "path_text.h"

namespace {

bool IsAbsoluteFolder(std::wstring_view folder) {
    const bool driveRooted =
        folder.size() >= 3 && folder[1] == L':' && (folder[2] == L'\\' || folder[2] == L'/');
    const bool unc = folder.size() >= 2 && folder[0] == L'\\' && folder[1] == L'\\';
    return driveRooted || unc;
}

}  // namespace

ConverterNotFoundError::ConverterNotFoundError() : ConverterRunError(ConverterNotFoundMessage()) {}

std::vector<std::wstring> ConverterCandidates(std::wstring_view programFolder,
                                              std::wstring_view searchPath) {
    std::vector<std::wstring> candidates;
    const auto consider = [&](std::wstring_view folder) {
        if (IsAbsoluteFolder(folder)) candidates.push_back(JoinPath(folder, kConverterName));
    };
    consider(programFolder);
    size_t start = 0;
    while (start <= searchPath.size()) {
        size_t end = searchPath.find(L';', start);
        if (end == std::wstring_view::npos) end = searchPath.size();
        consider(searchPath.substr(start, end - start));
        start = end + 1;
    }
    return candidates;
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

std::string ConverterFailedMessage(std::uint32_t exitCode, const std::string& reason) {
    std::string message = "변환하지 못했습니다 (종료 코드 " + FormatExitCode(exitCode) + ")";
    if (!reason.empty()) message += "\n" + reason;
    return message;
}

std::string PipeNotCreatedMessage(std::uint32_t errorCode) {
    return "ffmpeg.exe의 출력을 읽을 파이프를 만들 수 없습니다 (오류 코드 " +
           std::to_string(errorCode) + ")";
}

std::string UnsupportedProcessorMessage() {
    return "이 PC의 프로세서에서는 ffmpeg.exe를 실행할 수 없습니다. Velmora와 함께 받은 "
           "ffmpeg.exe는 SSE2를 지원하는 프로세서가 필요합니다. 오래된 프로세서용으로 만든 다른 "
           "ffmpeg.exe를 프로그램과 같은 폴더에 두십시오";
}

std::string ProtectedInputMessage() {
    return "복사 방지(DRM)된 파일이라 변환할 수 없습니다. 이 파일의 라이선스를 가진 "
           "프로그램(파일을 "
           "구입하거나 받은 곳의 플레이어)에서 재생하십시오. 이 프로그램으로 보호를 풀 방법은 "
           "없습니다";
}

std::string NoOutputMessage() {
    return "변환한 파일이 만들어지지 않았습니다. ffmpeg.exe가 끝났지만 MP3에 소리가 없습니다";
}

std::string DiskFullMessage() {
    return "디스크 공간이 부족합니다. 공간을 비운 뒤 다시 변환하십시오";
}

std::string OutputIsFolderMessage() {
    return "MP3를 만들 자리에 같은 이름의 폴더가 있습니다. 폴더의 이름을 바꾸거나 옮긴 뒤 다시 "
           "변환하십시오";
}

std::string InputInUseMessage() {
    return "다른 프로그램이 파일을 사용하고 있어 읽을 수 없습니다. 그 프로그램을 닫은 뒤 다시 "
           "변환하십시오";
}

std::string NotWmaMessage(FileKind kind) {
    switch (kind) {
        case FileKind::Empty:
            return "빈 파일(0바이트)이라 변환할 수 없습니다. 원본 파일을 다시 복사하거나 "
                   "받으십시오";
        case FileKind::Mp3:
            return "WMA 파일이 아니라 이름만 .wma인 MP3 파일입니다. 변환할 필요 없이 확장자를 "
                   ".mp3로 바꾸어 쓰십시오";
        case FileKind::Wave:
            return "WMA 파일이 아니라 이름만 .wma인 WAV 파일입니다";
        case FileKind::Mp4:
            return "WMA 파일이 아니라 이름만 .wma인 MP4(M4A) 파일입니다";
        case FileKind::Flac:
            return "WMA 파일이 아니라 이름만 .wma인 FLAC 파일입니다";
        case FileKind::Ogg:
            return "WMA 파일이 아니라 이름만 .wma인 Ogg 파일입니다";
        case FileKind::Other:
            break;
    }
    return "WMA 파일이 아닙니다. 이름은 .wma이지만 내용이 WMA 형식이 아닙니다";
}

std::string UnfinishedRunMessage() {
    return "ffmpeg.exe가 MP3를 끝까지 만들기 전에 끝났습니다. 다른 프로그램이 ffmpeg.exe를 "
           "끝냈을 수 있습니다. 다시 변환하십시오";
}
