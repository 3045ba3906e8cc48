#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The play length of the MP3 at the path, read from its own frames in three
// small pieces (mp3_length.h); none when there is no such file, it is empty,
// or it holds no audio frame.
std::optional<std::uint64_t> ReadMp3LengthMs(const std::wstring& path);
