// The playlists of lines (m3u, m3u8): each line that is no comment names an
// entry; "#EXTM3U", when it is the first line, stays first.

#include "ascii_letters.h"
#include "playlist_layout.h"

namespace {

using std::string_view;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// "#EXTM3U", which may carry attributes after it.
bool IsExtendedHeader(string_view line) {
    constexpr string_view kHeader = "#EXTM3U";
    return SameInAnyCase(line.substr(0, kHeader.size()), kHeader);
}

}  // namespace

void ReadLinePlaylist(string_view bytes, size_t from, PlaylistLayout& layout) {
    layout.markerAt = from;
    layout.markerOnNextLine = false;
    for (size_t start = from; start < bytes.size();) {
        size_t end = bytes.find('\n', start);
        const bool lastLine = end == string_view::npos;
        if (lastLine) end = bytes.size();
        size_t first = start, last = end;
        while (first < last && IsBlank(bytes[first])) ++first;
        while (last > first && IsBlank(bytes[last - 1])) --last;
        const string_view line = bytes.substr(first, last - first);
        if (start == from && IsExtendedHeader(line)) {
            // The marker goes on the line after the header; at the file's
            // end when the header is all it holds.
            layout.markerAt = lastLine ? end : end + 1;
            layout.markerOnNextLine = lastLine;
        } else if (!line.empty() && line.front() != '#') {
            layout.entries.push_back({first, last - first});
        }
        start = end + 1;
    }
}
