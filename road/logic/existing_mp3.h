#pragma once

// Whose an MP3 at a WMA's output name is, and what a drop does with it.
// Velmora replaces unasked only what it made and nobody changed since: an MP3
// carrying its stamp, whose tag and audio are still as it wrote them. Every
// other MP3 at that name is the user's. Portable.

// The MP3 at the output name, as a drop finds it.
struct ExistingMp3 {
    bool exists = false;
    // It carries Velmora's stamp (of whatever WMA, by whatever recipe).
    bool stamped = false;
    // It is Velmora's own: stamped, and its tag and audio as Velmora wrote them.
    bool velmoras = false;
    // What the WMA is now against what the stamp records of it.
    enum class Wma {
        Unchanged,      // the very WMA it was made from, by this recipe
        HeaderChanged,  // the same audio, its header rewritten (a rating, a retag)
        Changed,        // other audio, or another recipe, or nothing to tell by
    };
    Wma wma = Wma::Changed;
    // It holds the whole length the WMA declares.
    bool whole = false;
};

// What the drop does with one WMA and the MP3 at its output name.
enum class Mp3Action {
    Convert,       // converted; an MP3 there is replaced without asking
    Skip,          // left alone as already converted
    Retag,         // Velmora's own MP3 gets the WMA's new tag, its audio kept
    KeepUsers,     // the user's MP3 is left alone, and so its WMA
    AskToReplace,  // converted only if the user says so: the MP3 is the user's
};

// foundInFolder: the WMA was found in a dropped folder; a file dropped or
// picked among several is converted whatever stands at its name, but a
// user's MP3 there is asked about first.
Mp3Action ActionFor(const ExistingMp3& mp3, bool foundInFolder);
