#pragma once

// How each playlist of a drop came out, for the batch's report. Portable.

#include <string>

struct PlaylistOutcome {
    enum class Kind {
        // Its twin written, new or brought up to date.
        Made,
        // Its twin, Velmora's, already as it would be written.
        Current,
        // No entry names a WMA with Velmora's MP3: no twin.
        NothingConverted,
        // At the twin's name a file Velmora did not write, or one changed
        // since: left alone.
        UsersOwnTwin,
        // It could not be read, or its twin not written: message says why.
        Failed,
    };
    std::wstring path;      // the playlist
    std::wstring twinPath;  // its twin's place
    Kind kind = Kind::Made;
    std::string message;  // UTF-8, for Failed
};
