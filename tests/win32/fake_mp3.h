#pragma once

// The MP3 the fake converter writes for "mp3 SECONDS": MPEG-1 Layer III
// frames of silence at 128 kbit/s and 44.1 kHz, without padding (417 bytes,
// 1152 samples each), as long as asked to the nearest frame.

#include <string>

inline std::string FakeMp3(double seconds) {
    constexpr unsigned char kFrameHeader[] = {0xFF, 0xFB, 0x90, 0x00};
    constexpr size_t kFrameBytes = 417;
    std::string frame(kFrameBytes, '\0');
    frame.replace(0, sizeof kFrameHeader, reinterpret_cast<const char*>(kFrameHeader),
                  sizeof kFrameHeader);
    const auto frames = static_cast<long>(seconds * 44100.0 / 1152.0 + 0.5);
    std::string mp3;
    for (long i = 0; i < frames; ++i) mp3 += frame;
    return mp3;
}

// What follows the MP3's ID3v2 tag, if it has one: the audio as the
// converter wrote it, the tag the program put in front of it left out.
inline std::string AudioOf(const std::string& mp3) {
    if (mp3.size() < 10 || mp3.compare(0, 3, "ID3") != 0) return mp3;
    size_t size = 0;
    for (int i = 6; i < 10; ++i) size = size << 7 | (static_cast<unsigned char>(mp3[i]) & 0x7F);
    return mp3.size() >= 10 + size ? mp3.substr(10 + size) : std::string();
}
