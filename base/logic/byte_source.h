#pragma once

// The bytes of a file, read at an offset: all that a reader of a file's
// header or frames needs of the file, whether the file is open on disk or
// held in memory (for tests and fuzzing).

#include <cstdint>
#include <string>
#include <string_view>

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The file's size in bytes; 0 when it cannot be had.
    virtual std::uint64_t Size() const = 0;
    // Up to count bytes from the offset; fewer where the file ends, none on
    // an error.
    virtual std::string ReadAt(std::uint64_t offset, size_t count) const = 0;
};

// A file held in memory, as a ByteSource.
class BytesInMemory : public ByteSource {
public:
    explicit BytesInMemory(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    std::string ReadAt(std::uint64_t offset, size_t count) const override {
        if (offset >= bytes_.size()) return {};
        return std::string(bytes_.substr(static_cast<size_t>(offset), count));
    }

private:
    std::string_view bytes_;
};
