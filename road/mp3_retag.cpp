/*
 * Rebuilds an MP3 from audio it already has: a new file beside it takes the old audio, then the
 * tag, then the MP3's name. One handle from OwnOutputFile serves all three steps. The audio goes
 * first, since the copy starts at offset 0 and would overwrite a tag written earlier. A throw at
 * any step before the rename leaves the deleting to OwnOutputFile's destructor.
 */
#include "mp3_retag.h"

#include <windows.h>

#include "conversion_request.h"
#include "converter_contract.h"
#include "file_by_handle.h"
#include "file_conversion.h"
#include "file_messages.h"
#include "file_system_names.h"
#include "tag_write_error.h"
#include "input_file.h"
#include "long_path.h"
#include "mp3_length.h"
#include "mp3_tag.h"
#include "output_file.h"
#include "win32_error.h"

namespace {

// How much of the audio one read and write moves.
constexpr size_t kCopyBytes = 1u << 20;

[[noreturn]] void CannotCopy(DWORD error) {
    throw ConverterRunError(RetagCopyFailedMessage(SystemErrorText(error), error));
}

// Writes the old MP3's audio, everything after its ID3v2 tag, into our file.
void CopyAudio(const std::wstring& oldMp3, HANDLE ours) {
    const ScopedHandle old = OpenToRead(oldMp3);
    if (!old) CannotCopy(GetLastError());
    // Offset in the old file only: after a 4096-byte tag, byte 4096 lands at byte 0 of ours.
    std::uint64_t at = Id3v2TagSize(ReadAt(old.Get(), 0, kId3v2HeaderSize));
    LARGE_INTEGER start = {};
    if (!SetFilePointerEx(ours, start, nullptr, FILE_BEGIN)) CannotCopy(GetLastError());
    for (;;) {
        const std::string chunk = ReadAt(old.Get(), at, kCopyBytes);
        if (chunk.empty()) break;
        DWORD written = 0;
        if (!WriteFile(ours, chunk.data(), static_cast<DWORD>(chunk.size()), &written, nullptr))
            CannotCopy(GetLastError());
        // A short write that reports success sets no useful last error, so a code is supplied.
        if (written != chunk.size()) CannotCopy(ERROR_WRITE_FAULT);
        at += chunk.size();
    }
    if (!SetEndOfFile(ours)) CannotCopy(GetLastError());
}

}  // namespace

void RetagMp3(const FilePath& wmaPath, FolderCovers& covers, const ListedWma* listed) {
    const std::wstring& wma = wmaPath.ForCalls();
    const InputFacts input = ReadInputFile(wma);
    // Unless put in place, our file is deleted on the way out.
    OwnOutputFile output(MakeOutputFileName(wma, SameFileSystemName), listed);
    // Comes before TargetPath, which follows the path Reopen refreshes.
    const HANDLE ours = output.Reopen();
    CopyAudio(output.TargetPath(), ours);
    try {
        WriteMp3Tag(ours, wma, StampOf(input), covers);
    } catch (const TagWriteError& failure) {
        throw ConverterRunError(failure.what());
    }
    output.PutInPlace();
}
