#include "existing_output.h"

#include <windows.h>

#include <exception>

#include "asf_audio.h"
#include "conversion_request.h"
#include "file_by_handle.h"
#include "file_conversion.h"
#include "file_system_names.h"
#include "input_file.h"
#include "long_path.h"
#include "mp3_length.h"
#include "mp3_tag.h"
#include "run_verdict.h"

namespace {

// What the WMA is now against what the MP3's stamp recorded of it. listed:
// the WMA's size and last-write time as its folder's listing showed them,
// which are then not read again.
ExistingMp3::Wma WmaAgainst(const Mp3Stamp& stamp, const std::wstring& wma,
                            const ListedWma* listed) {
    FileFacts facts;
    if (listed != nullptr) {
        facts.size = listed->size;
        facts.lastWriteTime = listed->lastWriteTime;
    } else if (ReadFileFactsAt(wma, facts) != 0) {
        return ExistingMp3::Wma::Changed;
    }
    WmaStamp now{facts.size, facts.lastWriteTime};
    if (IsStampOf(stamp, now)) return ExistingMp3::Wma::Unchanged;
    const ScopedHandle file = OpenToRead(wma);
    if (!file) return ExistingMp3::Wma::Changed;
    if (const auto audio = ReadAsfAudio(HandleBytes(file.Get()))) {
        now.audioSize = audio->dataObjectSize;
        now.audioDigest = audio->digest;
    }
    return IsStampOfAudio(stamp, now) ? ExistingMp3::Wma::HeaderChanged : ExistingMp3::Wma::Changed;
}

bool HoldsWholeLength(HANDLE mp3, const std::wstring& wma) {
    const auto length = Mp3FileLengthMs(HandleBytes(mp3));
    if (!length || *length == 0) return false;
    const auto declared = ReadDeclaredPlayMs(wma);
    return !declared || *length + ShortRunToleranceMs(*declared) >= *declared;
}

bool IsFolder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// The MP3 is opened once: its stamp, its seal and its length from the one
// handle.
ExistingMp3 LookAt(const std::wstring& mp3, const std::wstring& wma, bool foundInFolder,
                   const ListedWma* listed) {
    ExistingMp3 found;
    if (listed != nullptr) {
        // What is no file (nothing, a folder) is for the conversion to handle.
        if (!listed->atOutputName || IsFolder(listed->atOutputName->attributes)) return found;
    } else {
        const DWORD attributes = GetFileAttributesW(mp3.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || IsFolder(attributes)) return found;
    }
    found.exists = true;
    const ScopedHandle file = OpenToRead(mp3);
    if (!file) return found;
    const Mp3AsFound mp3AsFound = ReadMp3AsFound(file.Get());
    found.stamped = mp3AsFound.stamp.has_value();
    found.velmoras = mp3AsFound.IsVelmoras();
    if (!foundInFolder || !found.stamped) return found;
    found.wma = WmaAgainst(*mp3AsFound.stamp, wma, listed);
    if (found.wma == ExistingMp3::Wma::Unchanged && found.velmoras)
        found.whole = HoldsWholeLength(file.Get(), wma);
    return found;
}

}  // namespace

ExistingOutput LookAtOutput(const FilePath& wmaPath, bool foundInFolder, const ListedWma* listed) {
    ExistingOutput output;
    const std::wstring& wma = wmaPath.ForCalls();
    try {
        output.mp3Path = MakeOutputFileName(wma, SameFileSystemName);
    } catch (const ConversionRequestError&) {
        return output;
    }
    // The MP3 under the spelling the listing showed: under Wine a name in
    // another case is found only by searching the folder.
    if (listed != nullptr && listed->atOutputName)
        output.mp3Path = wmaPath.Folder().Joined(listed->atOutputName->name).ForCalls();
    // A look that cannot be made (no memory left) takes the MP3 for the
    // user's: what Velmora replaces unasked must be known to be its own.
    ExistingMp3 found;
    try {
        found = LookAt(output.mp3Path, wma, foundInFolder, listed);
    } catch (const std::exception&) {
        found.exists = true;
    }
    output.action = ActionFor(found, foundInFolder);
    return output;
}

bool HasVelmorasMp3(const FilePath& wmaPath) {
    const std::wstring& wma = wmaPath.ForCalls();
    FileFacts facts;
    if (ReadFileFactsAt(wma, facts) != 0) return false;
    try {
        const auto stamp = ReadMp3Stamp(MakeOutputFileName(wma, SameFileSystemName));
        return stamp && IsStampOf(*stamp, {facts.size, facts.lastWriteTime});
    } catch (const std::exception&) {
        return false;
    }
}
