#pragma once

// What the folder-cover rule needs to know of a WMA's tag. Portable.

#include <taglib/asftag.h>

#include <optional>
#include <string>

// Whether the WMA carries a picture of its own (WM/Picture).
bool HasPicture(const TagLib::ASF::Tag& wma);

// The WMA's WM/WMCollectionID, a GUID-typed attribute, in the registry form a
// media player names its album art files by ("{0FB2D6B2-...}"): its first
// three fields little-endian in the attribute's bytes, upper-case hex digits.
// None when the WMA has no such attribute.
std::optional<std::string> CollectionIdOf(const TagLib::ASF::Tag& wma);

// The WMA's album title (WM/AlbumTitle), UTF-8; empty when it has none.
std::string AlbumOf(const TagLib::ASF::Tag& wma);
