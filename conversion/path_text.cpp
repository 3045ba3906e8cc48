/*
 * Searches go forward from the path's start, because only the bytes before it tell whether a byte
 * is a trail byte; both position functions share that walk, and joining builds on the separator
 * search.
 */
#include "path_text.h"

namespace {

// Position of the last single-byte character of the path for which isWanted
// holds, or npos.
template <typename Predicate>
size_t LastCharacter(const std::string& path, const CodePage& codePage, Predicate isWanted) {
    size_t found = std::string::npos;
    for (size_t i = 0; i < path.size(); ++i) {
        const auto byte = static_cast<unsigned char>(path[i]);
        // A lead byte that ends the path has no trail byte and is tested as a character of its
        // own.
        if (codePage.IsLeadByte(byte) && i + 1 < path.size()) {
            ++i;  // the trail byte is part of this character
        } else if (isWanted(path[i])) {
            found = i;
        }
    }
    return found;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

size_t ExtensionStart(const std::string& path, const CodePage& codePage) {
    const size_t last =
        LastCharacter(path, codePage, [](char c) { return c == '.' || c == '\\' || c == ':'; });
    // In "C:\a.b\song" the last match is the '\' at 6, so the folder's '.' is not taken.
    return last != std::string::npos && path[last] == '.' ? last : std::string::npos;
}

size_t LastSeparator(const std::string& path, const CodePage& codePage) {
    return LastCharacter(path, codePage, IsSeparator);
}

std::string JoinPath(const std::string& folder, const std::string& name, const CodePage& codePage) {
    // For an empty folder, size() - 1 would wrap to npos and equal the not-found result.
    const bool endsWithSeparator =
        !folder.empty() && LastSeparator(folder, codePage) == folder.size() - 1;
    return endsWithSeparator ? folder + name : folder + '\\' + name;
}
