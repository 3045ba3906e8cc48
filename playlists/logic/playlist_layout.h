#pragma once

// Where the parts of a playlist that its MP3 twin changes stand among the
// playlist's bytes: its entries, its title, and the place of the twin's
// marker. The bytes are read as they are, never decoded as a whole nor
// written back from a parse, so that the twin keeps every other byte: the
// encoding, the XML's escaping and layout, the line breaks. Every byte this
// reader looks for (markup, quotes, line breaks, '#') is ASCII, which no byte
// of a multi-byte character in UTF-8 or in an ANSI code page can be. Portable.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "playlist_format.h"

struct ByteSpan {
    size_t offset = 0;
    size_t length = 0;

    bool operator==(const ByteSpan& other) const {
        return offset == other.offset && length == other.length;
    }
};

enum class PlaylistEncoding { Utf8, Ansi };

struct PlaylistLayout {
    PlaylistFormat format = PlaylistFormat::M3u;
    // UTF-8 with a byte-order mark, for .m3u8, or where every byte is valid
    // UTF-8; else the ANSI code page.
    PlaylistEncoding encoding = PlaylistEncoding::Utf8;
    // Each entry's path or URL as written: the value between the quotes of a
    // <media src> (wpl, zpl) or <ref href> (asx) attribute, references such as
    // "&amp;" still in it; the text of a line that is no comment, without the
    // blanks around it (m3u, m3u8).
    std::vector<ByteSpan> entries;
    // Whether a relative entry counts from the playlist's folder: not in an
    // ASX that names a <base> for its entries.
    bool relativeFromFolder = true;
    // wpl and zpl: the title's text without the blanks around it, which
    // " (MP3)" follows in the twin; none without a title.
    std::optional<ByteSpan> title;
    // Where the twin's marker goes: on a line of its own after this place
    // (XML: right after the root element's start tag), or, for lines, on a
    // line of its own that starts here (after "#EXTM3U", else first).
    size_t markerAt = 0;
    bool markerOnNextLine = false;
    // The file's own line break ("\r\n" where it has none).
    std::string lineBreak = "\r\n";
};

// The layout of a playlist in that format. Raises PlaylistError when the
// bytes are none Velmora can read: UTF-16, or XML whose first element is not
// the format's root (<smil>, <asx>).
PlaylistLayout ReadPlaylistLayout(std::string_view bytes, PlaylistFormat format);

// The readers of either kind, given the layout with its encoding and line
// break; from is where the text starts, after a byte-order mark.
void ReadXmlPlaylist(std::string_view bytes, size_t from, PlaylistLayout& layout);
void ReadLinePlaylist(std::string_view bytes, size_t from, PlaylistLayout& layout);
