#pragma once

// The stamp in the MP3's tag: a private frame (PRIV) owned by "Velmora"
// whose data is, each little-endian: the recipe (4 bytes), the WMA's size (8)
// and last-write time (8), the WMA's audio size (8) and digest (8), the
// digest of the tag's other frames (8) and the size of the audio after the
// tag (8). The stamp of the earlier layout holds only the first three.
// Portable.

#include <taglib/id3v2tag.h>

#include <optional>

#include "wma_stamp.h"

inline constexpr char kStampOwner[] = "Velmora";

// Adds the stamp of this WMA, made by the current recipe. What it records of
// the MP3 itself stays 0 until SealStamp writes it into the rendered tag.
void AddStampFrame(TagLib::ID3v2::Tag& tag, const WmaStamp& wma);

// The stamp the tag carries; none without a frame of Velmora's of either
// layout's size.
std::optional<Mp3Stamp> StampIn(const TagLib::ID3v2::Tag& tag);

// The digest of the frames of a rendered ID3v2.3 tag (the tag's bytes from
// its header on), in their order, Velmora's stamp left out; none when the
// bytes are no ID3v2.3 tag of the kind Velmora writes (no extended header, no
// unsynchronisation).
std::optional<std::uint64_t> DigestOfFrames(const TagLib::ByteVector& tag);

// Writes into the rendered tag's stamp the digest of its other frames and the
// size of the audio that will follow it. False when the tag holds no stamp
// of the current layout.
bool SealStamp(TagLib::ByteVector& tag, std::uint64_t audioBytes);
