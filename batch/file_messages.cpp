/*
 * Builds the Korean messages for a file that is refused and for an old MP3 left under another
 * name. Fixed wording is joined with quoted file names, turned into UTF-8, and in some cases with
 * the Windows error code. The texts end without a full stop.
 */
#include "file_messages.h"

#include "text_encoding.h"

namespace {

// The value of ERROR_SHARING_VIOLATION; windows.h is not included here.
constexpr std::uint32_t kSharingViolation = 32;

std::string Quoted(const std::wstring& name) { return "\"" + WideToUtf8(name) + "\""; }

// Begins with a space so that it can follow a message directly: 5 gives " (오류 코드 5)".
std::string Code(std::uint32_t errorCode) {
    return " (오류 코드 " + std::to_string(errorCode) + ")";
}

}  // namespace

std::string ReadOnlyOutputMessage() { return "기존 MP3가 읽기 전용 파일이라 바꿀 수 없습니다"; }

std::string CannotSetAsideMessage(std::uint32_t errorCode) {
    // The one code with advice of its own: the user can close the other program, so no number is
    // shown.
    if (errorCode == kSharingViolation)
        return "다른 프로그램이 기존 MP3를 쓰고 있어 바꿀 수 없습니다. 그 프로그램을 닫은 뒤 다시 "
               "변환하십시오";
    return "기존 MP3를 바꿀 수 없습니다" + Code(errorCode);
}

std::string OutputUnknownMessage(const std::string& errorText, std::uint32_t errorCode) {
    return "MP3를 만들 자리를 확인할 수 없어 변환하지 않았습니다: " + errorText + Code(errorCode);
}

std::string ShortNameOfAnotherFileMessage(const std::wstring& otherFileName) {
    return "만들 MP3의 이름이 다른 파일 " + Quoted(otherFileName) +
           "의 짧은 이름과 같아 변환하지 않았습니다. 원본 파일의 이름을 바꾼 뒤 다시 "
           "변환하십시오";
}

std::string OutputOfAnotherRunMessage() {
    return "다른 Velmora 창에서 이 파일을 변환하고 있습니다";
}

std::string CannotRecoverMessage(std::uint32_t errorCode) {
    return "지난번에 중단된 변환이 남긴 파일을 정리할 수 없습니다" + Code(errorCode);
}

std::string SameOutputTwiceMessage(const std::wstring& outputName) {
    return "앞의 다른 파일과 같은 MP3(" + Quoted(outputName) + ")를 만들게 되어 건너뛰었습니다";
}

std::string KeptBesideMessage(const std::wstring& outputName, const std::wstring& keptName) {
    return "지난번에 중단된 변환이 숨겨 둔 원래 MP3를 " + Quoted(keptName) +
           " 파일로 되살렸습니다. 그 뒤에 같은 자리에 놓인 " + Quoted(outputName) +
           " 파일은 그대로 두고 변환하지 않았습니다";
}

std::string NotPutBackNotice(const std::wstring& asideName) {
    return "기존 MP3를 되돌려 놓지 못해 " + Quoted(asideName) + " 파일로 남아 있습니다";
}
