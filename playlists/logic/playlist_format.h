#pragma once

// The playlists whose entries can follow the library to its MP3s, told by
// their names, and the name of the MP3 twin Velmora writes beside one.
// Portable.

#include <optional>
#include <string>
#include <string_view>

enum class PlaylistFormat {
    Wpl,   // a media player's XML (SMIL): <title>, <media src="…"/>; UTF-8
    Zpl,   // another player's, laid out as Wpl
    Asx,   // XML written loosely: <ref href="…"/>, names in any case; ANSI or UTF-8
    M3u,   // a path or URL a line, '#' lines are comments; the ANSI code page
    M3u8,  // the same in UTF-8
};

// The format of a file by its extension, letters in any case; none for a file
// that is no playlist.
std::optional<PlaylistFormat> PlaylistFormatOf(std::wstring_view path);

// Whether the playlist is XML (entries in attribute values) rather than lines.
bool IsXmlPlaylist(PlaylistFormat format);

// The twin's name beside a playlist's: "Mix.wpl" gives "Mix (MP3).wpl", the
// extension spelt as the playlist spells it.
std::wstring TwinNameOf(std::wstring_view playlistName);

// The name of the playlist whose twin a name would be ("Mix (MP3).wpl" gives
// "Mix.wpl"); none for a name that is no twin's.
std::optional<std::wstring> PlaylistNameOfTwin(std::wstring_view name);
