#include "conversion_request.h"

#include "converter_contract.h"
#include "path_text.h"

namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Windows compares file names without regard to case.
bool SameFileName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string MakeOutputFileName(const std::string& inputPath, const CodePage& codePage) {
    const size_t extension = ExtensionStart(inputPath, codePage);
    std::string outputPath = inputPath.substr(0, extension) + ".mp3";
    if (SameFileName(outputPath, inputPath)) {
        throw ConversionRequestError(codePage.ToUtf8(outputPath) +
                                     ": 출력 파일이 입력 파일과 같습니다");
    }
    return outputPath;
}

std::string MakeConverterCommand(const std::string& inputPath, const std::string& outputPath) {
    std::string command = std::string(kConverterName) + " -i \"" + inputPath + "\" " +
                          kConverterOptions + " \"" + outputPath + "\"";
    if (command.size() > kMaxCommandLineLength) {
        throw ConversionRequestError("경로가 너무 길어 변환할 수 없습니다");
    }
    return command;
}
