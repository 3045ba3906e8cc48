#pragma once

#include <string>

// Whether the MP3 at the WMA's output name is Velmora's MP3 of this very WMA:
// it carries the stamp of this program for this WMA's size and last-write
// time and this recipe (tag/wma_stamp.h). What a playlist's entry may point
// at instead of the WMA. Reads, never writes.
bool HasVelmorasMp3(const std::wstring& wmaPath);

// Whether the MP3 beside the WMA is already what a conversion of it would
// make, so that a folder dropped again need not convert it again: it is
// Velmora's MP3 of this WMA (HasVelmorasMp3), and holds the whole length the
// WMA's header declares (to the tolerance a whole run is allowed). An MP3 the user
// has since replaced or cut, a WMA changed since, or an MP3 made another way
// gives false. Reads, never writes.
bool IsAlreadyConverted(const std::wstring& wmaPath);
