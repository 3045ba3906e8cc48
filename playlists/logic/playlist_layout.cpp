#include "playlist_layout.h"

#include "playlist_error.h"
#include "playlist_messages.h"
#include "text_affixes.h"
#include "text_encoding.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

std::string LineBreakOf(std::string_view bytes) {
    const size_t lineFeed = bytes.find('\n');
    if (lineFeed != std::string_view::npos && (lineFeed == 0 || bytes[lineFeed - 1] != '\r'))
        return "\n";
    return "\r\n";
}

}  // namespace

PlaylistLayout ReadPlaylistLayout(std::string_view bytes, PlaylistFormat format) {
    if (StartsWith(bytes, kUtf16LittleMark) || StartsWith(bytes, kUtf16BigMark))
        throw PlaylistError(Utf16PlaylistMessage());
    PlaylistLayout layout;
    layout.format = format;
    const bool marked = StartsWith(bytes, kUtf8Mark);
    const size_t from = marked ? kUtf8Mark.size() : 0;
    // Which encoding only decides how an entry is matched to a file: the twin
    // changes ASCII bytes alone, so it keeps the file's encoding either way.
    layout.encoding = marked || format == PlaylistFormat::M3u8 || IsValidUtf8(bytes)
                          ? PlaylistEncoding::Utf8
                          : PlaylistEncoding::Ansi;
    layout.lineBreak = LineBreakOf(bytes);
    if (IsXmlPlaylist(format)) {
        ReadXmlPlaylist(bytes, from, layout);
    } else {
        ReadLinePlaylist(bytes, from, layout);
    }
    return layout;
}
