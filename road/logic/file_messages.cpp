/*
 * Builds the Korean sentences shown for one file, some around a file name or a system error. Where
 * a code has a known cause the sentence names it; otherwise SystemText joins the system's words
 * and the code.
 */
#include "file_messages.h"

#include "text_encoding.h"

namespace {

// The Win32 values of ERROR_ACCESS_DENIED and ERROR_SHARING_VIOLATION.
constexpr std::uint32_t kAccessDenied = 5;
constexpr std::uint32_t kSharingViolation = 32;

std::string Quoted(const std::wstring& name) { return "\"" + WideToUtf8(name) + "\""; }

// Begins with a space so that it can follow a word directly: 5 gives " (오류 코드 5)".
std::string Code(std::uint32_t errorCode) {
    return " (오류 코드 " + std::to_string(errorCode) + ")";
}

// Without a system text the code stands alone, and substr(1) drops its leading space, as callers
// already end in ": ". The callers add the full stop, so errorText should come without one.
std::string SystemText(const std::string& errorText, std::uint32_t errorCode) {
    return errorText.empty() ? Code(errorCode).substr(1) : errorText + Code(errorCode);
}

}  // namespace

std::string ReadOnlyOutputMessage() { return "기존 MP3가 읽기 전용 파일이라 교체할 수 없습니다."; }

std::string CannotReplaceMessage(std::uint32_t errorCode) {
    if (errorCode == kSharingViolation)
        return "다른 프로그램이 기존 MP3를 사용하고 있어 교체할 수 없습니다. 그 프로그램을 닫은 뒤 "
               "다시 변환하십시오.";
    if (errorCode == kAccessDenied)
        return "기존 MP3를 교체할 권한이 없습니다" + Code(errorCode) + ".";
    return "기존 MP3를 교체할 수 없습니다" + Code(errorCode) + ".";
}

std::string OutputUnknownMessage(const std::string& errorText, std::uint32_t errorCode) {
    return "MP3를 만들 자리를 확인할 수 없어 변환하지 않았습니다: " +
           SystemText(errorText, errorCode) + ".";
}

std::string ShortNameOfAnotherFileMessage(const std::wstring& otherFileName) {
    return "만들 MP3의 이름이 다른 파일 " + Quoted(otherFileName) +
           "의 짧은 이름과 같아 변환하지 않았습니다. 원본 파일의 이름을 바꾼 뒤 다시 "
           "변환하십시오.";
}

std::string SameOutputTwiceMessage(const std::wstring& outputName) {
    return "앞의 다른 파일과 같은 MP3(" + Quoted(outputName) + ")를 만들게 되어 건너뛰었습니다.";
}

std::string FolderNotWritableMessage(const std::string& errorText, std::uint32_t errorCode) {
    return "이 폴더에는 MP3를 만들 수 없습니다: " + SystemText(errorText, errorCode) +
           ". CD나 읽기 전용 폴더라면 원본을 쓰기가 가능한 폴더에 복사한 뒤 변환하십시오.";
}

std::string ConvertedFileLostMessage(const std::string& errorText, std::uint32_t errorCode) {
    return "변환한 파일을 다시 열 수 없어 MP3를 만들지 못했습니다: " +
           SystemText(errorText, errorCode) + ".";
}

std::string FolderMovedMessage() {
    return "변환하는 동안 폴더의 이름이 바뀌었거나 폴더가 옮겨져 MP3를 저장하지 못했습니다. 기존 "
           "MP3는 그대로 두었습니다. 다시 변환하십시오.";
}

// FileConversion::PutWholeInPlace raises this once the new MP3 is discarded.
std::string Mp3AppearedMessage() {
    return "변환하는 동안 MP3를 만들 자리에 다른 파일이 생겨 MP3를 저장하지 않았습니다. 새로 생긴 "
           "파일은 그대로 두었습니다. 그 파일을 옮긴 뒤 다시 변환하십시오.";
}

std::string ReplaceFailedMessage(const std::string& errorText, std::uint32_t errorCode) {
    // Unlike in CannotReplaceMessage, access denied is put down to another program here too, so
    // the code is shown for both.
    if (errorCode == kAccessDenied || errorCode == kSharingViolation)
        return "다른 프로그램이 기존 MP3를 사용하고 있어 새 MP3로 교체하지 못했습니다" +
               Code(errorCode) +
               ". 기존 MP3는 그대로 두었습니다. 그 프로그램을 닫은 뒤 다시 "
               "변환하십시오.";
    return "기존 MP3를 새 MP3로 교체하지 못했습니다: " + SystemText(errorText, errorCode) +
           ". 기존 MP3는 그대로 두었습니다.";
}

// Any kind but Marker is worded as an old MP3.
std::string EarlierLeftoverNotice(const std::wstring& leftoverName, EarlierLeftover kind) {
    if (kind == EarlierLeftover::Marker)
        return Quoted(leftoverName) +
               " 파일은 이전 버전의 Velmora가 변환하다 중단되면서 남긴 표시 파일인데, 비어 있지 "
               "않아 지우지 않고 숨김을 풀어 두었습니다. 필요한 파일이면 이름을 바꾸어 쓰십시오.";
    return Quoted(leftoverName) +
           " 파일은 이전 버전의 Velmora가 변환하다 중단되면서 숨겨 둔 원래 MP3입니다. 숨김을 풀어 "
           "두었으니 필요하면 원래 이름으로 바꾸어 쓰십시오.";
}

// Also shown when the input can no longer be looked at, for instance once deleted: InputChanged
// counts that as a change.
std::string InputChangedMessage() {
    return "변환하는 동안 WMA 파일이 바뀌었습니다. 다시 변환하십시오.";
}

// Matches kLargestInput in file_conversion.cpp: 2147483647 bytes still pass, 2147483648 (2 GB) are
// refused. A new limit there needs a new text here.
std::string InputTooLargeMessage() { return "2GB 이상인 WMA 파일은 변환할 수 없습니다."; }

std::string OutOfMemoryMessage() { return "메모리가 부족해 이 파일을 변환하지 못했습니다."; }

std::string UnexpectedFailureMessage(const std::string& what) {
    return "예기치 않은 오류로 이 파일을 변환하지 못했습니다 (" + what + ").";
}

// Promises that the old MP3 was left as it was, so it fits only failures before anything is
// replaced.
std::string RetagCopyFailedMessage(const std::string& errorText, std::uint32_t errorCode) {
    return "MP3의 태그만 새로 쓰려 했지만 기존 MP3의 소리를 새 파일에 옮겨 담지 못했습니다: " +
           SystemText(errorText, errorCode) + ". 기존 MP3는 그대로 두었습니다.";
}
