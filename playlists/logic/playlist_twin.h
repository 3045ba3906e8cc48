#pragma once

// The MP3 twin of a playlist, made from its bytes, and the marker that tells
// Velmora's own twin from a file of the user's. The marker is a comment the
// players pass over: "<!-- Velmora MP3 playlist <16 hex digits> -->" on the
// line after an XML playlist's root start tag, "#Velmora MP3 playlist <16 hex
// digits>" on a line of its own at the top of an m3u (after "#EXTM3U"). The
// digits are a fingerprint (64-bit FNV-1a) of the whole twin as written, the
// digits themselves taken as zeros: a twin changed since Velmora wrote it,
// by a player that saved it again (the comment dropped) or by hand, no longer
// carries its own fingerprint. Portable.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "playlist_layout.h"

// The twin's bytes: the playlist's bytes with each entry that has a new text
// written so (newEntries: one for each of the layout's entries, none to keep
// it as it is), for wpl and zpl " (MP3)" after the title's text, and the
// marker. Every other byte is the playlist's.
std::string MakeTwin(std::string_view playlist, const PlaylistLayout& layout,
                     const std::vector<std::optional<std::string>>& newEntries);

enum class TwinMark {
    None,      // no marker: a file of the user's
    Velmoras,  // Velmora's twin, as Velmora wrote it
    Changed,   // Velmora's marker, but the file changed since
};

TwinMark MarkOf(std::string_view bytes);
