/*
 * Matches log lines by their text alone, working on views into the caller's string, which must
 * outlive any view returned.
 */
#include "converter_lines.h"

#include "text_affixes.h"

namespace {

constexpr std::string_view kProtectionNotices[] = {"DRM protected stream detected",
                                                   "Ext DRM protected stream detected"};

}  // namespace

std::string_view WithoutLogPrefixes(std::string_view line) {
    while (!line.empty() && line[0] == '[') {
        const size_t close = line.find("] ");
        // A bracket without " @ " before its close is part of the message and stays.
        if (close == std::string_view::npos ||
            line.substr(0, close).find(" @ ") == std::string_view::npos)
            break;
        line.remove_prefix(close + 2);
    }
    return line;
}

bool EndsWithError(std::string_view line, std::string_view error) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    // The two extra characters are for ": "; the check also keeps the subtractions below from
    // wrapping.
    if (line.size() < error.size() + 2) return false;
    return line.substr(line.size() - error.size()) == error &&
           line.substr(line.size() - error.size() - 2, 2) == ": ";
}

bool IsProtectionNotice(std::string_view line) {
    const std::string_view text = WithoutLogPrefixes(line);
    for (const std::string_view notice : kProtectionNotices) {
        // Compares only the beginning, so whatever follows the notice does not matter.
        if (StartsWith(text, notice)) return true;
    }
    return false;
}
