#include "already_converted.h"

#include "conversion_request.h"
#include "file_by_handle.h"
#include "file_system_names.h"
#include "input_file.h"
#include "long_path.h"
#include "mp3_length.h"
#include "mp3_tag.h"
#include "run_verdict.h"

#include <exception>

namespace {

bool IsConvertedFrom(const std::wstring& wmaPath) {
    const std::wstring wma = PathForFileCalls(wmaPath);
    FileFacts facts;
    if (ReadFileFactsAt(wma, facts) != 0) return false;
    std::wstring mp3;
    try {
        mp3 = MakeOutputFileName(wma, SameFileSystemName);
    } catch (const ConversionRequestError&) {
        return false;
    }
    const auto stamp = ReadMp3Stamp(mp3);
    if (!stamp || !IsStampOf(*stamp, {facts.size, facts.lastWriteTime})) return false;
    const ScopedHandle file = OpenToRead(PathForFileCalls(mp3));
    const auto length = file ? Mp3FileLengthMs(HandleBytes(file.Get())) : std::nullopt;
    if (!length || *length == 0) return false;
    const auto declared = ReadDeclaredPlayMs(wma);
    return !declared || *length + ShortRunToleranceMs(*declared) >= *declared;
}

}  // namespace

bool IsAlreadyConverted(const std::wstring& wmaPath) {
    // A check that cannot be made (an MP3 or a WMA too damaged to read, no
    // memory left) leaves the file to be converted, which tells its own
    // reason if it fails.
    try {
        return IsConvertedFrom(wmaPath);
    } catch (const std::exception&) {
        return false;
    }
}
