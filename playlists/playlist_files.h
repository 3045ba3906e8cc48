#pragma once

// A playlist's bytes read, and a twin's written beside it. Paths as file
// calls take them (PathForFileCalls).

#include <string>

// The whole file, opened only for reading and sharing everything, so that a
// playlist a player has open still reads. Raises PlaylistError when it
// cannot be read, or is larger than any playlist (64 MiB).
std::string ReadPlaylistFile(const std::wstring& path);

// Puts the bytes at the twin's path in one step: they are written into a
// file of our own in that folder (the road's "~velmora-<pid>-<random>.tmp",
// which a later run's sweep deletes when a kill left it), flushed, and one
// rename puts that file at the twin's name, over the file there only when
// replace is set. So a kill or a failure leaves no half twin and the old one
// as it was. False, nothing changed, when a file stands at the twin's name
// and replace is not set. Raises PlaylistError, nothing changed, on a
// failure.
bool WriteTwinFile(const std::wstring& twinPath, const std::string& bytes, bool replace);
