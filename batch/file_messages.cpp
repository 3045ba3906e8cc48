#include "file_messages.h"

#include "text_encoding.h"

namespace {

std::string Name(const std::wstring& name) { return WideToUtf8(name); }

std::string Code(std::uint32_t errorCode) {
    return " (오류 코드 " + std::to_string(errorCode) + ")";
}

}  // namespace

std::string ReadOnlyOutputMessage(const std::wstring& outputName) {
    return Name(outputName) + ": 읽기 전용 파일이라 바꿀 수 없습니다";
}

std::string CannotSetAsideMessage(const std::wstring& outputName, std::uint32_t errorCode) {
    return Name(outputName) + ": 기존 파일을 바꿀 수 없습니다" + Code(errorCode);
}

std::string OutputUnknownMessage(const std::wstring& outputName, const std::string& errorText,
                                 std::uint32_t errorCode) {
    return Name(outputName) +
           ": 이 자리에 무엇이 있는지 알 수 없어 변환하지 않았습니다: " + errorText +
           Code(errorCode);
}

std::string FolderAtOutputMessage(const std::wstring& outputName) {
    return Name(outputName) + ": 같은 이름의 폴더가 있어 MP3를 만들 수 없습니다";
}

std::string ShortNameOfAnotherFileMessage(const std::wstring& outputName,
                                          const std::wstring& otherFileName) {
    return Name(outputName) + ": 다른 파일 \"" + Name(otherFileName) +
           "\"의 짧은 이름이라 이 이름으로 MP3를 만들 수 없습니다";
}

std::string OutputOfAnotherRunMessage(const std::wstring& outputName) {
    return Name(outputName) + ": 다른 Velmora 창에서 이 파일을 변환하고 있습니다";
}

std::string CannotRecoverMessage(const std::wstring& outputName, std::uint32_t errorCode) {
    return Name(outputName) + ": 지난번에 중단된 변환이 남긴 파일을 정리할 수 없습니다" +
           Code(errorCode);
}

std::string SameOutputTwiceMessage(const std::wstring& outputName) {
    return Name(outputName) + ": 앞의 다른 파일이 같은 이름의 MP3를 만들어 건너뛰었습니다";
}

std::string InputHeldOpenMessage(const std::wstring& inputName) {
    return Name(inputName) + ": 다른 프로그램이 이 파일을 쓰고 있어 읽을 수 없습니다";
}

std::string KeptBesideMessage(const std::wstring& outputName, const std::wstring& keptName) {
    return Name(outputName) + ": 지난번에 중단된 변환이 숨겨 둔 원래 MP3를 \"" + Name(keptName) +
           "\" 파일로 되살렸습니다. 그 뒤에 놓인 " + Name(outputName) +
           "은(는) 그대로 두고 변환하지 않았습니다";
}

std::string NotPutBackNotice(const std::wstring& asideName) {
    return "기존 MP3를 되돌려 놓지 못해 \"" + Name(asideName) + "\" 파일로 남아 있습니다";
}
