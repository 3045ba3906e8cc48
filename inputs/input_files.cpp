#include "input_files.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>

#include "file_by_handle.h"
#include "file_system_names.h"
#include "path_call.h"
#include "path_text.h"

namespace {

// What tells one file from another on this machine: the volume's serial
// number and the file's index on it.
using FileIdentity = std::pair<std::uint32_t, std::uint64_t>;

// The path with each part under its long name, or the path as given when it
// cannot be had (the file is gone). Every short name the file system makes
// up holds a '~' ("MYSONG~1.WMA"), so a path without one is its own long
// name, and the lookup, a search in each folder along the path, is spared:
// under Wine it costs more than a millisecond a file.
FilePath LongName(const FilePath& path) {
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

// The file's identity, if it can be opened for its attributes.
std::optional<FileIdentity> IdentityOf(const FilePath& path) {
    FileFacts facts;
    if (ReadFileFactsAt(path.ForCalls(), facts) != 0) return std::nullopt;
    // Some file systems give every file the index 0: no identity at all.
    if (facts.index == 0) return std::nullopt;
    return FileIdentity(facts.volume, facts.index);
}

}  // namespace

std::vector<FilePath> UniqueInputs(const std::vector<FilePath>& paths,
                                   std::vector<bool>* alongside) {
    std::vector<FilePath> inputs;
    std::vector<bool> kept;
    std::set<FileIdentity> opened;
    std::vector<std::wstring> unopened;
    for (size_t i = 0; i < paths.size(); ++i) {
        FilePath input = LongName(paths[i]);
        if (const std::optional<FileIdentity> identity = IdentityOf(input)) {
            if (!opened.insert(*identity).second) continue;
        } else {
            const auto same = [&input](const std::wstring& seen) {
                return SameFileSystemName(seen, input.ForCalls());
            };
            if (std::any_of(unopened.begin(), unopened.end(), same)) continue;
            unopened.push_back(input.ForCalls());
        }
        inputs.push_back(std::move(input));
        if (alongside != nullptr) kept.push_back(i < alongside->size() && (*alongside)[i]);
    }
    if (alongside != nullptr) *alongside = std::move(kept);
    return inputs;
}
