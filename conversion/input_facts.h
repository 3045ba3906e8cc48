#pragma once

// What the input is, from its header: its real size, the size and play time
// its ASF header declares, and whether it is copy-protected; and a file that
// is no ASF file at all told for what it is. Read from the file's first bytes
// only, through a ByteSource, so that it also builds natively.

#include <cstdint>
#include <optional>

#include "asf_audio.h"
#include "asf_header.h"
#include "byte_source.h"
#include "converter_text.h"

struct InputFacts {
    InputFacts() = default;
    InputFacts(std::uint64_t size, std::optional<AsfFileProperties> header)
        : size(size), header(header) {}

    std::uint64_t size = 0;
    std::optional<AsfFileProperties> header;
    // When it was last written (FILETIME: 100-ns ticks since 1601, UTC); the
    // caller gives it, from the file system.
    std::uint64_t lastWriteTime = 0;
    AsfProtection protection = AsfProtection::None;
    // Its audio, told apart from its header (asf_audio.h); none when unknown.
    std::optional<AsfAudio> audio;

    // The input's play time in milliseconds: the header's play duration
    // without the preroll, else the converter's duration; 0 when unknown.
    std::uint64_t DurationMs(const RunText& run) const;
    // The file is shorter than its header declares.
    bool IsCut() const;
};

// The input's facts, its header read whole (at most 16 MiB of it: tags and
// a cover picture), and the first and last bytes of its audio. A file that cannot be read gives no header. Raises
// ConversionRequestError when the file is empty or no ASF file at all, with
// what it is (NotWmaMessage): no converter makes an MP3 of it.
InputFacts ReadInputFacts(const ByteSource& file);

// The File Properties the header declares, from the file's first 64 KB only
// (the header's own objects come before its tags and cover picture).
std::optional<AsfFileProperties> ReadDeclaredProperties(const ByteSource& file);

// The play time a header declares, to the nearest second, at most a
// thousand hours; 0 for none.
int PlaySecondsOf(const std::optional<AsfFileProperties>& header);
