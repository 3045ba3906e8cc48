#include "file_conversion.h"

#include "conversion_request.h"
#include "converter_contract.h"
#include "file_by_handle.h"
#include "file_failure.h"
#include "file_system_names.h"
#include "input_file.h"
#include "long_path.h"
#include "mp3_length.h"
#include "mp3_tag.h"
#include "text_encoding.h"

namespace {

// 128 kbit/s: what an MP3 of the input's length takes, with room for its tag.
constexpr std::uint64_t kMp3BytesPerMs = 128000 / 8 / 1000;
constexpr std::uint64_t kTagRoomBytes = 64u << 10;

// What the input is; a protected file is refused before anything changes:
// no converter can undo the protection.
InputFacts CheckedInputFacts(const std::wstring& inputPath) {
    InputFacts facts = ReadInputFile(inputPath);
    if (facts.protection != AsfProtection::None)
        throw ConversionRequestError(ProtectedInputMessage());
    return facts;
}

}  // namespace

WmaStamp StampOf(const InputFacts& input) {
    WmaStamp stamp{input.size, input.lastWriteTime};
    if (input.audio) {
        stamp.audioSize = input.audio->dataObjectSize;
        stamp.audioDigest = input.audio->digest;
    }
    return stamp;
}

FileConversion::FileConversion(const std::wstring& inputPath, const std::wstring& converterPath,
                               FolderCovers& covers)
    : inputPath_(inputPath),
      inputCallPath_(PathForFileCalls(inputPath)),
      input_(CheckedInputFacts(inputCallPath_)),
      converterPath_(converterPath),
      covers_(covers),
      output_(MakeOutputFileName(inputCallPath_, SameFileSystemName)),
      commandLine_(MakeConverterCommand(inputCallPath_, output_.Path())) {}

void FileConversion::Start() {
    run_ = std::make_unique<ConverterRun>(converterPath_, commandLine_);
}

int FileConversion::DeclaredSeconds() const { return PlaySecondsOf(input_.header); }

FileResult FileConversion::Finish() {
    FileResult result;
    try {
        try {
            result.text = run_->Result({WideToUtf8(inputCallPath_), WideToUtf8(output_.Path())});
        } catch (const ConverterRunError& failure) {
            throw ConverterRunError(FailureReason(failure.what(), run_->Text().Summary()));
        }
        run_.reset();
        const HANDLE mp3 = output_.Reopen();
        // The tag goes into our own file, before it is judged and put in
        // place: a kill or a failure never leaves a half-tagged MP3 at the
        // user's name.
        try {
            WriteMp3Tag(mp3, inputCallPath_, StampOf(input_), covers_);
        } catch (const TagWriteError& failure) {
            throw ConverterRunError(FailureReason(failure.what(), result.text));
        }
        // The MP3 as long as its own frames say.
        try {
            result.verdict = JudgeRun(result.text, input_, Mp3FileLengthMs(HandleBytes(mp3)));
        } catch (const ConverterRunError& failure) {
            throw ConverterRunError(FailureReason(failure.what(), result.text));
        }
        // A disk that filled up leaves a short MP3: its reason is the disk.
        if (!result.verdict.IsComplete()) {
            const std::string reason = FailureReason({}, result.text);
            if (!reason.empty()) throw ConverterRunError(reason);
        }
    } catch (const ConverterRunError&) {
        Abandon();
        throw;
    } catch (const std::exception& failure) {
        // Whatever else ends this file's steps ends this file alone.
        Abandon();
        throw ConverterRunError(FailureTextOf(failure));
    }
    // A partial result never replaces an old MP3, nor a file put at its name
    // since.
    bool keptOld = false;
    if (result.verdict.IsComplete()) {
        output_.PutInPlace();
    } else if (output_.ReplacesOldMp3() || !output_.PutInPlaceUnlessTaken()) {
        output_.Discard();
        keptOld = true;
    }
    result.message = result.verdict.Warning(keptOld);
    return result;
}

void FileConversion::Abandon() {
    run_.reset();
    output_.Discard();
}

std::string FileConversion::FailureReason(const std::string& reason, const RunText& text) {
    const std::uint64_t expected = input_.DurationMs(text) * kMp3BytesPerMs + kTagRoomBytes;
    return output_.LacksSpace(expected) ? DiskFullMessage() : reason;
}
