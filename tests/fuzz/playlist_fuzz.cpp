// Feeds arbitrary bytes to the playlist reader as each format: every span it
// gives lies within the bytes, each entry's text decodes, and the twin made
// with every ".wma" entry pointing at an MP3 reads again as a playlist of as
// many entries, those written as asked, and carries Velmora's own mark.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "playlist_entry.h"
#include "playlist_error.h"
#include "playlist_layout.h"
#include "playlist_twin.h"

namespace {

// Text passes through unchanged.
class FuzzCodePage : public CodePage {
public:
    std::string ToUtf8(std::string_view text) const override { return std::string(text); }
};

void Check(bool condition) {
    if (!condition) std::abort();
}

bool Within(const ByteSpan& span, std::string_view bytes) {
    return span.offset <= bytes.size() && span.length <= bytes.size() - span.offset;
}

void Follow(std::string_view bytes, PlaylistFormat format) {
    PlaylistLayout layout;
    try {
        layout = ReadPlaylistLayout(bytes, format);
    } catch (const PlaylistError&) {
        return;
    }
    Check(layout.markerAt <= bytes.size());
    Check(!layout.title || Within(*layout.title, bytes));
    const FuzzCodePage codePage;
    std::vector<std::optional<std::string>> newEntries;
    for (const ByteSpan& entry : layout.entries) {
        Check(Within(entry, bytes));
        const std::string_view written = bytes.substr(entry.offset, entry.length);
        const std::wstring text =
            EntryText(written, layout.encoding, IsXmlPlaylist(format), codePage);
        WmaNamedByEntry(text, L"C:\\Music\\Playlists", layout.relativeFromFolder);
        newEntries.push_back(EntryPointingAtMp3(written));
    }
    const std::string twin = MakeTwin(bytes, layout, newEntries);
    // The original's own bytes may already hold a marker: then the twin's
    // fingerprint is written over that one, and only the twin's mark counts.
    Check(MarkOf(twin) == TwinMark::Velmoras);
    const PlaylistLayout again = ReadPlaylistLayout(twin, format);
    Check(again.entries.size() == layout.entries.size());
    for (size_t i = 0; i < layout.entries.size(); ++i) {
        const ByteSpan& was = layout.entries[i];
        const ByteSpan& is = again.entries[i];
        Check(twin.substr(is.offset, is.length) ==
              newEntries[i].value_or(std::string(bytes.substr(was.offset, was.length))));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const PlaylistFormat format :
         {PlaylistFormat::Wpl, PlaylistFormat::Zpl, PlaylistFormat::Asx, PlaylistFormat::M3u,
          PlaylistFormat::M3u8})
        Follow(bytes, format);
    return 0;
}
