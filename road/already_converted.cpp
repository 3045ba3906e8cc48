/*
 * Decides from a WMA's path whether its MP3 was made from it, and whether that MP3 is complete.
 * Both public functions go through VelmorasMp3Of, which compares the stamp in the MP3 with the
 * WMA's present size and write time; IsAlreadyConverted then also measures the MP3's length.
 */
#include "already_converted.h"

#include <optional>

#include "conversion_request.h"
#include "file_by_handle.h"
#include "file_system_names.h"
#include "input_file.h"
#include "long_path.h"
#include "mp3_length.h"
#include "mp3_tag.h"
#include "run_verdict.h"

namespace {

// The MP3 at the WMA's output name, as file calls take it, when it is
// Velmora's MP3 of this WMA. wma: as file calls take it.
std::optional<std::wstring> VelmorasMp3Of(const std::wstring& wma) {
    FileFacts facts;
    // A WMA whose facts cannot be read, or that gets no output name below, counts as having no
    // MP3.
    if (ReadFileFactsAt(wma, facts) != 0) return std::nullopt;
    std::wstring mp3;
    try {
        mp3 = MakeOutputFileName(wma, SameFileSystemName);
    } catch (const ConversionRequestError&) {
        return std::nullopt;
    }
    const auto stamp = ReadMp3Stamp(mp3);
    if (!stamp || !IsStampOf(*stamp, {facts.size, facts.lastWriteTime})) return std::nullopt;
    return mp3;
}

}  // namespace

bool HasVelmorasMp3(const std::wstring& wmaPath) {
    return VelmorasMp3Of(PathForFileCalls(wmaPath)).has_value();
}

bool IsAlreadyConverted(const std::wstring& wmaPath) {
    const std::wstring wma = PathForFileCalls(wmaPath);
    const std::optional<std::wstring> mp3 = VelmorasMp3Of(wma);
    if (!mp3) return false;
    const ScopedHandle file = OpenToRead(PathForFileCalls(*mp3));
    const auto length = file ? Mp3FileLengthMs(HandleBytes(file.Get())) : std::nullopt;
    // A length that cannot be measured, or is zero, gives false, so the WMA is not passed over.
    if (!length || *length == 0) return false;
    const auto declared = ReadDeclaredPlayMs(wma);
    // Without a declared length the stamp and a nonzero length suffice. Otherwise the MP3 may fall
    // short by the tolerance at most: were that 500 ms for a declared 200000, 199500 would pass
    // and 199499 would not.
    return !declared || *length + ShortRunToleranceMs(*declared) >= *declared;
}
