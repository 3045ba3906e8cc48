#pragma once

// The stamp in the MP3's tag: a private frame (PRIV) owned by "Velmora"
// whose data is the recipe (4 bytes), the WMA's size (8) and its last-write
// time (8), each little-endian. Portable.

#include <taglib/id3v2tag.h>

#include <optional>

#include "wma_stamp.h"

inline constexpr char kStampOwner[] = "Velmora";

// Adds the stamp of this WMA, made by the current recipe.
void AddStampFrame(TagLib::ID3v2::Tag& tag, const WmaStamp& wma);

// The stamp the tag carries; none without a frame of Velmora's of the
// stamp's size.
std::optional<Mp3Stamp> StampIn(const TagLib::ID3v2::Tag& tag);
