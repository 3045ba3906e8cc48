/*
 * Derives the MP3 path and the command line by joining strings, and throws before either can be
 * used if the result is unusable.
 */
#include "conversion_request.h"

#include "converter_contract.h"
#include "path_text.h"

std::wstring MakeOutputFileName(const std::wstring& inputPath, SameFileName sameFileName) {
    const size_t extension = ExtensionStart(inputPath);
    std::wstring outputPath = inputPath.substr(0, extension) + L".mp3";
    // Compared after the replacement, so "a.MP3" is caught too when sameFileName ignores case.
    if (sameFileName(outputPath, inputPath)) {
        throw ConversionRequestError(AlreadyMp3Message());
    }
    return outputPath;
}

std::wstring MakeConverterCommand(const std::wstring& inputPath, const std::wstring& outputPath) {
    const std::wstring command = std::wstring(kConverterName) + L" -i \"" + inputPath + L"\" " +
                                 kConverterTagOptions + L" " + kConverterOptions + L" \"" +
                                 outputPath + L"\"";
    // size() leaves out the terminating zero, so 32,766 characters still pass.
    if (command.size() > kMaxCommandLineLength) {
        throw ConversionRequestError(PathTooLongMessage());
    }
    return command;
}
