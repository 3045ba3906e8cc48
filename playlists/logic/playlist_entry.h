#pragma once

// One entry of a playlist: what file it names, and how the MP3 twin writes
// it when that file is a WMA with Velmora's MP3 beside it. Portable.

#include <optional>
#include <string>
#include <string_view>

#include "code_page.h"
#include "playlist_layout.h"

// The entry's text: its bytes in the playlist's encoding (ansi for the ANSI
// code page), and in an XML playlist with its references ("&amp;", "&#xAC00;")
// replaced; a reference that is none of XML's stays as it is written.
std::wstring EntryText(std::string_view written, PlaylistEncoding encoding, bool xml,
                       const CodePage& ansi);

// The WMA an entry names, as a whole path ("." and ".." resolved, '/' taken
// for '\'): an absolute path ("C:\…", "\\server\share\…") as it is; one from
// the root ("\Music\…") on the playlist folder's drive or share; a relative
// one ("..\가수\앨범\01.wma") from the playlist's folder, where
// relativeFromFolder. None for a URL ("http://…", "mms://…", "file:///…",
// left as it is), for a name that is no ".wma" (letters in any case), for a
// path from another drive's current folder ("D:01.wma"), and for text that
// holds control characters.
std::optional<std::wstring> WmaNamedByEntry(std::wstring_view entry,
                                            std::wstring_view playlistFolder,
                                            bool relativeFromFolder);

// The entry as written, pointing at the MP3 beside its WMA: the ".wma" it
// ends with replaced by ".mp3" (".MP3" for ".WMA"), every other byte kept,
// so that a relative entry stays relative and its escaping stays. None when
// the written text does not end in those four characters themselves (one of
// them written as a reference).
std::optional<std::string> EntryPointingAtMp3(std::string_view written);
