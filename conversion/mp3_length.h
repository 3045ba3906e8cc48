#pragma once

// The play length of an MP3, read from its own frames: how much audio the
// converter really wrote, whatever its text said.
//
// The file is read in three pieces, never all of it (Mp3FileLengthMs):
//  1. its first kId3v2HeaderSize bytes, for Id3v2TagSize: the ID3v2 tag in
//     front of the audio (a copied cover picture can make it large);
//  2. from the end of that tag, up to kMp3HeadSize bytes: the first frame,
//     with the Xing/Info or VBRI header that counts the frames;
//  3. its last kId3v1TagSize bytes, for IsId3v1Tag: a tag at the end, which
//     is no audio.
// Then Mp3LengthMs(piece 2, file size - tag size - ID3v1 size).

#include <cstdint>
#include <optional>
#include <string_view>

#include "byte_source.h"

inline constexpr size_t kId3v2HeaderSize = 10;
inline constexpr size_t kId3v1TagSize = 128;
// Enough for the largest MPEG-1 Layer III frame (1441 bytes), with junk
// before it, and for the frame after it, which tells a real first frame
// from bytes that only look like one.
inline constexpr size_t kMp3HeadSize = 4096;

// The size of the ID3v2 tag that `first10` (the file's first 10 bytes, or more) opens:
// its header, the syncsafe size it declares, and a footer when its flags say
// so. 0 when the bytes open no ID3v2 tag.
std::uint64_t Id3v2TagSize(std::string_view first10);

// Whether `last128` (the file's last 128 bytes) is an ID3v1 tag.
bool IsId3v1Tag(std::string_view last128);

// The length in milliseconds (rounded down) of the MPEG audio (MPEG-1, 2 or
// 2.5, Layer III, as the converter writes it) that starts in `fromTagEnd` and
// takes `audioBytes` bytes in the file. The first frame found there decides:
// with a Xing/Info or VBRI header that counts the frames, frames * samples per
// frame / sample rate; else, at a constant bit rate, the bytes from the first
// audio frame on * 8 / its bit rate (an Info frame without a count is passed
// over: its rate need not be the audio's). None when the bytes hold no whole
// audio frame, or an Info header counts none.
std::optional<std::uint64_t> Mp3LengthMs(std::string_view fromTagEnd, std::uint64_t audioBytes);

// The same for a whole file, read in the three pieces above.
std::optional<std::uint64_t> Mp3FileLengthMs(const ByteSource& file);
std::optional<std::uint64_t> Mp3FileLengthMs(std::string_view file);
