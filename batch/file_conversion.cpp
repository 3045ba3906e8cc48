#include "file_conversion.h"

#include "conversion_request.h"
#include "converter_contract.h"
#include "file_messages.h"
#include "file_system_names.h"
#include "input_facts.h"

namespace {

std::string Joined(std::string text, const std::string& more) {
    if (more.empty()) return text;
    if (!text.empty()) text += '\n';
    return text + more;
}

}  // namespace

FileConversion::FileConversion(const std::wstring& inputPath, const std::wstring& converterPath)
    : inputPath_(inputPath),
      outputPath_(MakeOutputFileName(inputPath, SameFileSystemName)),
      input_(ReadInputFacts(inputPath)),
      commandLine_(MakeConverterCommand(inputPath, outputPath_)),
      aside_(outputPath_),
      run_(std::make_unique<ConverterRun>(converterPath, commandLine_)) {}

int FileConversion::DeclaredSeconds() const {
    return input_.header ? input_.header->PlaySeconds().value_or(0) : 0;
}

FileResult FileConversion::Finish() {
    FileResult result;
    try {
        result.text = run_->Result();
    } catch (const ConverterRunError& failure) {
        throw ConverterRunError(failure.what() + Abandon());
    }
    run_.reset();
    result.verdict = JudgeRun(result.text, input_);
    // A partial result never replaces an old MP3.
    const bool keepOld = !result.verdict.IsComplete() && aside_.HoldsOldFile();
    bool putBack = true;
    if (keepOld) {
        putBack = aside_.PutOldBack();
    } else {
        aside_.AcceptNew();
    }
    result.message = Joined(result.verdict.Warning(keepOld && putBack), Notices(putBack));
    return result;
}

std::string FileConversion::Abandon() {
    run_.reset();
    const std::string notices = Notices(aside_.PutOldBack());
    return notices.empty() ? notices : '\n' + notices;
}

std::string FileConversion::Notices(bool putBack) const {
    return !putBack && aside_.HoldsOldFile() ? NotPutBackNotice(aside_.AsideName()) : "";
}
