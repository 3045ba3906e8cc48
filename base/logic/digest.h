#pragma once

// A 64-bit digest of bytes (FNV-1a), to tell whether bytes changed since they
// were digested: a tag edited, audio rewritten. It guards against accidents,
// not against anyone who means to forge it. Portable.

#include <cstdint>
#include <string_view>

class Digest {
public:
    void Add(std::string_view bytes) {
        for (const char byte : bytes) {
            value_ ^= static_cast<unsigned char>(byte);
            value_ *= kPrime;
        }
    }
    std::uint64_t Value() const { return value_; }

private:
    static constexpr std::uint64_t kOffsetBasis = 0xCBF29CE484222325ull;
    static constexpr std::uint64_t kPrime = 0x100000001B3ull;
    std::uint64_t value_ = kOffsetBasis;
};
