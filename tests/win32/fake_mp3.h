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
