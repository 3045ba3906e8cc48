#pragma once

// What a drop finds at a WMA's output name before anything starts, and what
// it does with it (existing_mp3.h): reads, never writes.

#include <string>

#include "existing_mp3.h"
#include "file_path.h"
#include "listed_wma.h"

struct ExistingOutput {
    Mp3Action action = Mp3Action::Convert;
    // The MP3's path as file calls take it; empty when no output name can
    // be made (the conversion then says why).
    std::wstring mp3Path;
};

// The WMA's MP3, looked at: whether one stands at its name, whose it is
// (its stamp, its tag and audio against what the stamp recorded), and for a
// WMA found in a dropped folder, what changed in the WMA since and whether
// the MP3 holds the whole length the WMA's header declares (to the tolerance
// a whole run is allowed). An MP3 that cannot be read is the user's.
// listed: what the listing of the WMA's folder showed (ListedWma), taken as
// it was: nothing at the MP3's name is nothing to look at, and the WMA's size
// and last-write time are not read again; the MP3 is read under the
// spelling listed. mp3Path then names the MP3 so.
ExistingOutput LookAtOutput(const FilePath& wmaPath, bool foundInFolder,
                            const ListedWma* listed = nullptr);

// Whether the MP3 at the WMA's output name is Velmora's MP3 of this very WMA:
// it carries the stamp of this program for this WMA's size and last-write
// time and this recipe (wma_stamp.h), edited since or not. What a playlist's
// entry may point at instead of the WMA.
bool HasVelmorasMp3(const FilePath& wmaPath);
