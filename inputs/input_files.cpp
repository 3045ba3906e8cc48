#include "input_files.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>

#include "file_by_handle.h"
#include "file_system_names.h"
#include "path_call.h"
#include "path_text.h"

namespace {

// The file's identity, if it can be opened for its attributes.
std::optional<FileIdentity> IdentityOf(const FilePath& path) {
    FileFacts facts;
    if (ReadFileFactsAt(path.ForCalls(), facts) != 0) return std::nullopt;
    // Some file systems give every file the index 0: no identity at all.
    if (facts.index == 0) return std::nullopt;
    return FileIdentity{facts.volume, facts.index};
}

}  // namespace

// Every short name the file system makes up holds a '~' ("MYSONG~1.WMA"), so
// a path without one is its own long name, and the lookup, a search in each
// folder along the path, is spared: under Wine it costs more than a
// millisecond a file.
FilePath LongNameOf(const FilePath& path) {
    if (path.ForCalls().find(L'~') == std::wstring::npos) return path;
    // Under Wine the lookup finds no long name through the extended form; a
    // path short enough for the plain form is looked up in that.
    const std::wstring shown = path.Shown();
    const std::wstring& lookedUp = shown.size() < MAX_PATH ? shown : path.ForCalls();
    const std::optional<std::wstring> longName =
        PathFromCall([&lookedUp](wchar_t* buffer, DWORD size) {
            return GetLongPathNameW(lookedUp.c_str(), buffer, size);
        });
    if (!longName) return path;
    return FilePath::OfWhole(*longName).value_or(path);
}

std::vector<UniqueInput> UniqueInputsAt(const std::vector<FilePath>& paths,
                                        const std::vector<std::optional<FileIdentity>>& listed) {
    std::vector<UniqueInput> inputs;
    std::set<FileIdentity> identified;
    std::set<std::wstring> unidentified;
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::optional<FileIdentity> fromListing =
            i < listed.size() && listed[i] && listed[i]->index != 0 ? listed[i] : std::nullopt;
        FilePath input = fromListing ? paths[i] : LongNameOf(paths[i]);
        if (const std::optional<FileIdentity> identity =
                fromListing ? fromListing : IdentityOf(input)) {
            if (!identified.insert(*identity).second) continue;
        } else if (!unidentified.insert(FileSystemKey(input.ForCalls())).second) {
            continue;
        }
        inputs.push_back({i, std::move(input)});
    }
    return inputs;
}

std::vector<FilePath> UniqueInputs(const std::vector<FilePath>& paths) {
    std::vector<FilePath> inputs;
    for (UniqueInput& input : UniqueInputsAt(paths)) inputs.push_back(std::move(input.path));
    return inputs;
}
