#include "mp3_length.h"

#include <array>

namespace {

constexpr size_t kFrameHeaderSize = 4;
constexpr std::uint32_t kSyncMask = 0xFFE00000;
constexpr std::uint64_t kMsPerSecond = 1000;

enum class Version { Mpeg1, Mpeg2, Mpeg25 };

// Layer III bit rates in kbit/s by the header's index; 0 marks free format
// (index 0) and the forbidden index 15, neither of which the converter writes.
constexpr std::array<std::uint32_t, 16> kMpeg1Rates = {0,   32,  40,  48,  56,  64,  80,  96,
                                                       112, 128, 160, 192, 224, 256, 320, 0};
constexpr std::array<std::uint32_t, 16> kMpeg2Rates = {0,  8,  16, 24,  32,  40,  48,  56,
                                                       64, 80, 96, 112, 128, 144, 160, 0};
constexpr std::array<std::uint32_t, 3> kMpeg1SampleRates = {44100, 48000, 32000};

struct FrameHeader {
    Version version = Version::Mpeg1;
    bool mono = false;
    std::uint32_t bitRate = 0;  // bit/s
    std::uint32_t sampleRate = 0;
    std::uint32_t samplesPerFrame = 0;
    std::uint32_t size = 0;  // bytes, the header included

    bool SameStream(const FrameHeader& other) const {
        return version == other.version && sampleRate == other.sampleRate;
    }
};

std::uint32_t BigEndian(std::string_view bytes, size_t at) {
    std::uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::optional<FrameHeader> ReadFrameHeader(std::string_view bytes, size_t at) {
    if (bytes.size() < kFrameHeaderSize || at > bytes.size() - kFrameHeaderSize)
        return std::nullopt;
    const std::uint32_t word = BigEndian(bytes, at);
    if ((word & kSyncMask) != kSyncMask) return std::nullopt;
    const std::uint32_t versionBits = (word >> 19) & 3, layerBits = (word >> 17) & 3,
                        rateIndex = (word >> 12) & 15, sampleIndex = (word >> 10) & 3,
                        padding = (word >> 9) & 1, channelMode = (word >> 6) & 3;
    constexpr std::uint32_t kLayer3 = 1, kReservedVersion = 1, kReservedSampleRate = 3;
    if (layerBits != kLayer3 || versionBits == kReservedVersion ||
        sampleIndex == kReservedSampleRate)
        return std::nullopt;

    FrameHeader header;
    header.version = versionBits == 3   ? Version::Mpeg1
                     : versionBits == 2 ? Version::Mpeg2
                                        : Version::Mpeg25;
    const bool mpeg1 = header.version == Version::Mpeg1;
    header.bitRate = (mpeg1 ? kMpeg1Rates : kMpeg2Rates)[rateIndex] * 1000;
    if (header.bitRate == 0) return std::nullopt;
    const std::uint32_t divisor = header.version == Version::Mpeg1   ? 1
                                  : header.version == Version::Mpeg2 ? 2
                                                                     : 4;
    header.sampleRate = kMpeg1SampleRates[sampleIndex] / divisor;
    header.samplesPerFrame = mpeg1 ? 1152 : 576;
    header.mono = channelMode == 3;
    // A slot is a byte in Layer III: samples / 8 bytes' worth of bits per frame.
    header.size = header.samplesPerFrame / 8 * header.bitRate / header.sampleRate + padding;
    return header;
}

// What a Xing/Info or VBRI header in the first frame tells: that this frame
// holds no audio but describes the rest, and how many frames follow it.
struct InfoFrame {
    bool present = false;
    std::optional<std::uint32_t> frames;
};

InfoFrame InfoOf(std::string_view frame, const FrameHeader& header) {
    // The Xing header follows the side information, whose size depends on the
    // version and the channels.
    const size_t sideInfo =
        header.version == Version::Mpeg1 ? (header.mono ? 17 : 32) : (header.mono ? 9 : 17);
    const size_t xing = kFrameHeaderSize + sideInfo;
    constexpr std::uint32_t kFramesFlag = 1;
    if (frame.size() >= xing + 12 &&
        (frame.substr(xing, 4) == "Xing" || frame.substr(xing, 4) == "Info")) {
        if ((BigEndian(frame, xing + 4) & kFramesFlag) == 0) return {true, std::nullopt};
        return {true, BigEndian(frame, xing + 8)};
    }
    // VBRI: always 32 bytes after the frame header; its frame count 14 bytes in.
    constexpr size_t kVbri = kFrameHeaderSize + 32, kVbriFrames = 14;
    if (frame.size() >= kVbri + kVbriFrames + 4 && frame.substr(kVbri, 4) == "VBRI")
        return {true, BigEndian(frame, kVbri + kVbriFrames)};
    return {};
}

// The first frame: a frame header whose frame lies whole within the audio and
// is followed by another frame of the same stream (or by the audio's end), so
// that bytes that only look like a header are passed over.
std::optional<std::pair<size_t, FrameHeader>> FirstFrame(std::string_view bytes,
                                                         std::uint64_t audioBytes) {
    const std::uint64_t limit = audioBytes < bytes.size() ? audioBytes : bytes.size();
    for (size_t at = 0; at + kFrameHeaderSize <= limit; ++at) {
        const auto header = ReadFrameHeader(bytes, at);
        if (!header || at + header->size > audioBytes) continue;
        const size_t next = at + header->size;
        if (next == audioBytes || InfoOf(bytes.substr(at, header->size), *header).present)
            return std::make_pair(at, *header);
        // The next header can only be checked where it was read.
        if (next + kFrameHeaderSize > bytes.size()) return std::make_pair(at, *header);
        const auto following = ReadFrameHeader(bytes, next);
        if (following && following->SameStream(*header)) return std::make_pair(at, *header);
    }
    return std::nullopt;
}

}  // namespace

std::uint64_t Id3v2TagSize(std::string_view first10) {
    if (first10.size() < kId3v2HeaderSize || first10.substr(0, 3) != "ID3") return 0;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(first10[i]); };
    constexpr unsigned char kFooterFlag = 0x10;
    std::uint64_t size = 0;
    for (size_t i = 6; i < kId3v2HeaderSize; ++i) {
        if (byte(i) & 0x80) return 0;  // not syncsafe: no tag header
        size = (size << 7) | byte(i);
    }
    size += kId3v2HeaderSize;
    if (byte(5) & kFooterFlag) size += kId3v2HeaderSize;
    return size;
}

bool IsId3v1Tag(std::string_view last128) {
    return last128.size() == kId3v1TagSize && last128.substr(0, 3) == "TAG";
}

std::optional<std::uint64_t> Mp3LengthMs(std::string_view fromTagEnd, std::uint64_t audioBytes) {
    const auto first = FirstFrame(fromTagEnd, audioBytes);
    if (!first) return std::nullopt;
    auto [at, header] = *first;
    const InfoFrame info = InfoOf(fromTagEnd.substr(at, header.size), header);
    if (info.frames) {
        if (*info.frames == 0) return std::nullopt;
        return std::uint64_t{*info.frames} * header.samplesPerFrame * kMsPerSecond /
               header.sampleRate;
    }
    // An Info frame without a count holds no audio, and its bit rate need not
    // be the audio's (at 8 kHz the encoder writes it at 128 kbit/s before
    // frames of 64): the audio starts behind it.
    if (info.present) {
        at += header.size;
        const auto audio = ReadFrameHeader(fromTagEnd, at);
        if (!audio || at + audio->size > audioBytes) return std::nullopt;
        header = *audio;
    }
    // Constant bit rate: the bytes from the first frame on, in bits, over the
    // rate; split so that no product can overflow.
    const std::uint64_t bytes = audioBytes - at, bytesPerSecond = header.bitRate / 8;
    return bytes / bytesPerSecond * kMsPerSecond +
           bytes % bytesPerSecond * kMsPerSecond / bytesPerSecond;
}

std::optional<std::uint64_t> Mp3FileLengthMs(const ByteSource& file) {
    const std::uint64_t size = file.Size();
    if (size == 0) return std::nullopt;
    const std::uint64_t tag = Id3v2TagSize(file.ReadAt(0, kId3v2HeaderSize));
    if (tag >= size) return std::nullopt;
    std::uint64_t audioBytes = size - tag;
    if (audioBytes >= kId3v1TagSize && IsId3v1Tag(file.ReadAt(size - kId3v1TagSize, kId3v1TagSize)))
        audioBytes -= kId3v1TagSize;
    return Mp3LengthMs(file.ReadAt(tag, kMp3HeadSize), audioBytes);
}

std::optional<std::uint64_t> Mp3FileLengthMs(std::string_view file) {
    return Mp3FileLengthMs(BytesInMemory(file));
}
