#pragma once

// What a batch settles before any converter starts: each file's MP3 looked
// at (existing_output.h), the user asked once about the MP3s of theirs that
// converting would replace, and Velmora's own MP3s of WMAs that changed only
// in their header given the new tag. The MP3s are looked at on a few threads
// at once (under Wine each open is a round trip to the Wine server, and an
// MP3's frames are read for its length); the window answers meanwhile.

#include <exception>
#include <optional>
#include <vector>

#include "batch_conversion.h"
#include "existing_output.h"

struct SettledFiles {
    // For each input, its outcome when it is settled without a converter;
    // none for those to convert.
    std::vector<std::optional<FileOutcome>> outcomes;
    // The user answered the question with Cancel, or asked for a stop.
    bool cancelled = false;
};

class ExistingMp3s {
public:
    // Looks at the MP3 of each input. What a look raises that it does not
    // handle itself is raised here.
    ExistingMp3s(const std::vector<BatchInput>& inputs, BatchDisplay& display);
    ExistingMp3s(const ExistingMp3s&) = delete;
    ExistingMp3s& operator=(const ExistingMp3s&) = delete;

    // Whether something is to be converted or retagged.
    bool NeedConverter() const;
    bool Stopped() const { return stopped_; }
    // Asks about the user's MP3s, if any, then retags Velmora's.
    SettledFiles Settle();

private:
    struct Looked {
        size_t index;
        ExistingOutput output;
        std::exception_ptr failure;  // what the look raised, if it did
    };
    // The look at one input's MP3, on a looking thread.
    Looked LookAt(size_t index) const;
    // Handles the window's messages now and then: true when the user asked
    // for a stop.
    bool Answer();

    const std::vector<BatchInput>& inputs_;
    BatchDisplay& display_;
    std::vector<ExistingOutput> outputs_;
    unsigned long long answeredAt_ = 0;
    bool stopped_ = false;
};
