/*
 * Takes one input from its checks to a settled MP3. The constructor reads the input, builds the
 * command and sets an old MP3 aside; Start runs the converter; Finish judges the run and either
 * accepts the new file or puts the old one back. Abandon is the way out for a failed or stopped
 * run. Start must have succeeded before Finish, which uses the run it made.
 */
#include "file_conversion.h"

#include "conversion_request.h"
#include "converter_contract.h"
#include "file_messages.h"
#include "file_system_names.h"
#include "input_facts.h"
#include "mp3_file.h"
#include "text_encoding.h"

namespace {

// What the input is; a protected file is refused before anything changes:
// no converter can undo the protection.
InputFacts CheckedInputFacts(const std::wstring& inputPath) {
    InputFacts facts = ReadInputFacts(inputPath);
    if (facts.protection != AsfProtection::None)
        throw ConversionRequestError(ProtectedInputMessage());
    return facts;
}

std::string Joined(std::string text, const std::string& more) {
    if (more.empty()) return text;
    if (!text.empty()) text += '\n';
    return text + more;
}

}  // namespace

// Members are set in the order the class declares them. aside_ comes after input_, so a protected
// input raises before an old MP3 is moved.
FileConversion::FileConversion(const std::wstring& inputPath, const std::wstring& converterPath,
                               AsideIndex& asides)
    : inputPath_(inputPath),
      outputPath_(MakeOutputFileName(inputPath, SameFileSystemName)),
      input_(CheckedInputFacts(inputPath)),
      converterPath_(converterPath),
      commandLine_(MakeConverterCommand(inputPath, outputPath_, input_.year)),
      aside_(outputPath_, asides.LeftoversOf(outputPath_)) {}

void FileConversion::Start() {
    run_ = std::make_unique<ConverterRun>(converterPath_, commandLine_);
}

int FileConversion::DeclaredSeconds() const {
    return PlaySecondsOf(input_.header);
}

FileResult FileConversion::Finish() {
    FileResult result;
    try {
        result.text = run_->Result({WideToUtf8(inputPath_), WideToUtf8(outputPath_)});
        // The run goes before the MP3 is read and the aside settled, the same order destruction
        // keeps.
        run_.reset();
        // The MP3 the converter left, as long as its own frames say.
        result.verdict = JudgeRun(result.text, input_, ReadMp3LengthMs(outputPath_));
    } catch (const ConverterRunError& failure) {
        // Abandon's text is empty or begins with its own line break, so it can be appended as it
        // is.
        throw ConverterRunError(failure.what() + Abandon());
    }
    // A partial result never replaces an old MP3.
    const bool keepOld = !result.verdict.IsComplete() && aside_.HoldsOldFile();
    bool putBack = true;
    if (keepOld) {
        putBack = aside_.PutOldBack();
    } else {
        aside_.AcceptNew();
    }
    // The warning is given true only if an old MP3 was kept and did go back; if it could not,
    // Notices names the file it remains in.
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
