#pragma once

// Playlists that follow the library: each playlist of a drop whose entries
// name WMAs that now have Velmora's MP3 beside them (HasVelmorasMp3, however
// long ago they were converted) gets its MP3 twin beside it,
// "<name> (MP3).<ext>" (playlist_twin.h): those entries point at the MP3s,
// written as they were (relative stays relative, absolute absolute, the
// escaping and the encoding kept), every other entry (a URL, a WMA without
// Velmora's MP3, a failed one) as it was, for wpl and zpl a title with
// " (MP3)". The playlist itself is only read. A twin that carries Velmora's
// marker unchanged is brought up to date; any other file at the twin's name
// is the user's and left alone. A playlist that is a twin (Velmora's marker,
// or the twin's name of a playlist beside it) gets none of its own.

#include <functional>
#include <string>
#include <vector>

#include "playlist_outcome.h"

// The outcomes in the playlists' order; none for a playlist that is a twin.
// mayGoOn is asked before each file looked at: false ends the work there, a
// twin being written finished first.
std::vector<PlaylistOutcome> MakeMp3Playlists(const std::vector<std::wstring>& playlists,
                                              const std::function<bool()>& mayGoOn);
