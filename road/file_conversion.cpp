#include "file_conversion.h"

#include "conversion_request.h"
#include "converter_contract.h"
#include "file_by_handle.h"
#include "file_failure.h"
#include "file_messages.h"
#include "file_system_names.h"
#include "input_file.h"
#include "long_path.h"
#include "mp3_length.h"
#include "mp3_tag.h"
#include "text_encoding.h"

namespace {

// The tag library counts a file's offsets in long, 32 bits here: it cannot
// read the tags of a larger WMA (nor write an MP3's).
constexpr std::uint64_t kLargestInput = 0x7FFFFFFF;

// What the input is; a protected file is refused before anything changes:
// no converter can undo the protection. So is one too large to be tagged,
// rather than converted for nothing.
InputFacts CheckedInputFacts(const std::wstring& inputPath, std::optional<FileFacts>& asOpened) {
    InputFacts facts = ReadInputFile(inputPath, &asOpened);
    if (facts.protection != AsfProtection::None)
        throw ConversionRequestError(ProtectedInputMessage());
    if (facts.size > kLargestInput) throw ConversionRequestError(InputTooLargeMessage());
    return facts;
}

bool SameFileUnchanged(const FileFacts& a, const FileFacts& b) {
    return a.volume == b.volume && a.index == b.index && a.size == b.size &&
           a.lastWriteTime == b.lastWriteTime;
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

FileConversion::FileConversion(const FilePath& input, const std::wstring& converterPath,
                               FolderCovers& covers, const ListedWma* listed)
    : inputPath_(input.Shown()),
      inputCallPath_(input.ForCalls()),
      input_(CheckedInputFacts(inputCallPath_, inputAtStart_)),
      converterPath_(converterPath),
      covers_(covers),
      output_(MakeOutputFileName(inputCallPath_, SameFileSystemName), listed),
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
            throw ConverterRunError(FailureReason(failure.what()));
        }
        run_.reset();
        const HANDLE mp3 = output_.Reopen();
        // The tag goes into our own file, before it is judged and put in
        // place: a kill or a failure never leaves a half-tagged MP3 at the
        // user's name.
        try {
            WriteMp3Tag(mp3, inputCallPath_, StampOf(input_), covers_);
        } catch (const TagWriteError& failure) {
            throw ConverterRunError(FailureReason(failure.what()));
        }
        // The tag was read from the file at the input's path: it must still
        // be the one the converter was given, as it was.
        if (InputChanged()) throw ConverterRunError(InputChangedMessage());
        // The MP3 as long as its own frames say.
        try {
            result.verdict = JudgeRun(result.text, input_, Mp3FileLengthMs(HandleBytes(mp3)));
        } catch (const ConverterRunError& failure) {
            throw ConverterRunError(FailureReason(failure.what()));
        }
        // A disk that filled up leaves a short MP3: its reason is the disk.
        if (!result.verdict.IsComplete()) {
            const std::string reason = FailureReason({});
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
    // since; where no MP3 stood, one under a second is no part of a song and
    // is not kept either.
    if (result.verdict.IsComplete()) {
        PutWholeInPlace();
        result.message = result.verdict.Warning(false);
    } else if (output_.ReplacesOldMp3()) {
        output_.Discard();
        result.message = result.verdict.Warning(true);
    } else if (!result.verdict.IsWorthKeeping()) {
        output_.Discard();
        result.message = result.verdict.TooShortWarning();
    } else {
        result.message = result.verdict.Warning(!output_.PutInPlaceUnlessTaken());
    }
    return result;
}

void FileConversion::PutWholeInPlace() {
    if (output_.ReplacesOldMp3()) {
        output_.PutInPlace();
        return;
    }
    // No MP3 stood at the name when the road began: one there now came
    // meanwhile. Velmora's own (a second window's, of this very file) is
    // replaced, as Velmora replaces its own; anything else is the user's.
    if (output_.TryPutInPlaceUnlessTaken()) return;
    if (ReadMp3AsFound(output_.TargetPath()).IsVelmoras()) {
        output_.PutInPlace();
        return;
    }
    output_.Discard();
    throw ConverterRunError(Mp3AppearedMessage());
}

void FileConversion::Abandon() {
    run_.reset();
    output_.Discard();
}

std::string FileConversion::FailureReason(const std::string& reason) const {
    if (InputChanged()) return InputChangedMessage();
    return output_.LacksSpace() ? DiskFullMessage() : reason;
}

bool FileConversion::InputChanged() const {
    if (!inputAtStart_) return false;
    FileFacts now;
    return ReadFileFactsAt(inputCallPath_, now) != 0 || !SameFileUnchanged(*inputAtStart_, now);
}
