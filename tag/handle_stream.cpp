#include "handle_stream.h"

#include <algorithm>
#include <climits>

namespace {

// The most a move of data inside the file holds in memory at once.
constexpr unsigned long kChunkBytes = 1 << 20;
// Reads up to this size are taken as asked; a larger one is first cut to
// what the file holds after the position.
constexpr unsigned long kReadTakenAsAsked = 64u << 10;

}  // namespace

HandleStream::HandleStream(HANDLE file, Access access) : file_(file), access_(access) { MoveTo(0); }

TagLib::FileName HandleStream::name() const { return TagLib::FileName(L""); }

bool HandleStream::Fail(DWORD error) const {
    if (failure_ == 0) failure_ = error != 0 ? error : ERROR_GEN_FAILURE;
    return false;
}

bool HandleStream::CanWrite() {
    if (access_ == Access::Read) return Fail(ERROR_ACCESS_DENIED);
    return failure_ == 0;
}

bool HandleStream::MoveTo(long long offset) {
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    return SetFilePointerEx(file_, distance, nullptr, FILE_BEGIN) || Fail(GetLastError());
}

unsigned long HandleStream::ReadableBytes(unsigned long length) {
    if (length <= kReadTakenAsAsked) return length;
    LARGE_INTEGER size = {}, position = {};
    const LARGE_INTEGER none = {};
    if (!GetFileSizeEx(file_, &size) || !SetFilePointerEx(file_, none, &position, FILE_CURRENT)) {
        Fail(GetLastError());
        return 0;
    }
    const long long rest =
        size.QuadPart > position.QuadPart ? size.QuadPart - position.QuadPart : 0;
    return rest < static_cast<long long>(length) ? static_cast<unsigned long>(rest) : length;
}

TagLib::ByteVector HandleStream::readBlock(unsigned long length) {
    // TagLib asks for lengths that the file's own headers state: a damaged
    // one may ask for gigabytes, which must never become an allocation.
    length = ReadableBytes(length);
    TagLib::ByteVector data(static_cast<unsigned int>(length), '\0');
    DWORD read = 0;
    if (length > 0 && !ReadFile(file_, data.data(), static_cast<DWORD>(length), &read, nullptr)) {
        Fail(GetLastError());
        read = 0;
    }
    data.resize(read);
    return data;
}

void HandleStream::writeBlock(const TagLib::ByteVector& data) {
    if (!CanWrite() || data.isEmpty()) return;
    DWORD written = 0;
    if (!WriteFile(file_, data.data(), data.size(), &written, nullptr)) {
        Fail(GetLastError());
    } else if (written != data.size()) {
        Fail(ERROR_WRITE_FAULT);
    }
}

TagLib::ByteVector HandleStream::ReadAt(long long offset, unsigned long count) {
    if (!MoveTo(offset)) return {};
    return readBlock(count);
}

void HandleStream::WriteAt(long long offset, const TagLib::ByteVector& data) {
    if (CanWrite() && MoveTo(offset)) writeBlock(data);
}

void HandleStream::insert(const TagLib::ByteVector& data, unsigned long start,
                          unsigned long replace) {
    if (!CanWrite()) return;
    if (data.size() <= replace) {
        WriteAt(start, data);
        if (data.size() < replace) removeBlock(start + data.size(), replace - data.size());
        return;
    }
    // What follows the replaced part moves towards the end by the growth,
    // the last chunk first, so that nothing is overwritten before it is read.
    const long long growth = data.size() - replace;
    const long long tailStart = static_cast<long long>(start) + replace;
    for (long long chunkEnd = length(); chunkEnd > tailStart && failure_ == 0;) {
        const long long chunkStart = std::max(tailStart, chunkEnd - kChunkBytes);
        const TagLib::ByteVector chunk =
            ReadAt(chunkStart, static_cast<unsigned long>(chunkEnd - chunkStart));
        if (static_cast<long long>(chunk.size()) != chunkEnd - chunkStart) Fail(ERROR_READ_FAULT);
        WriteAt(chunkStart + growth, chunk);
        chunkEnd = chunkStart;
    }
    WriteAt(start, data);
}

void HandleStream::removeBlock(unsigned long start, unsigned long length) {
    if (!CanWrite() || length == 0) return;
    const long long end = this->length();
    for (long long from = static_cast<long long>(start) + length; from < end && failure_ == 0;) {
        const TagLib::ByteVector chunk =
            ReadAt(from, static_cast<unsigned long>(std::min<long long>(kChunkBytes, end - from)));
        if (chunk.isEmpty()) Fail(ERROR_READ_FAULT);
        WriteAt(from - length, chunk);
        from += chunk.size();
    }
    if (end > static_cast<long long>(start))
        truncate(static_cast<long>(std::max<long long>(start, end - length)));
}

void HandleStream::seek(long offset, Position position) {
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    const DWORD method = position == Beginning ? FILE_BEGIN
                         : position == Current ? FILE_CURRENT
                                               : FILE_END;
    // As with TagLib's own stream, a seek before the file's start leaves the
    // position as it was: TagLib looks for the tags at the end of files of
    // any size, an empty one too.
    SetFilePointerEx(file_, distance, nullptr, method);
}

long HandleStream::tell() const {
    LARGE_INTEGER position = {};
    const LARGE_INTEGER none = {};
    if (!SetFilePointerEx(file_, none, &position, FILE_CURRENT)) {
        Fail(GetLastError());
        return 0;
    }
    return position.QuadPart > LONG_MAX ? LONG_MAX : static_cast<long>(position.QuadPart);
}

long HandleStream::length() {
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file_, &size)) {
        Fail(GetLastError());
        return 0;
    }
    // TagLib counts in long, 32 bits here: a larger file is not one it can
    // change safely.
    if (size.QuadPart > LONG_MAX) {
        Fail(ERROR_FILE_TOO_LARGE);
        return 0;
    }
    return static_cast<long>(size.QuadPart);
}

void HandleStream::truncate(long length) {
    if (!CanWrite()) return;
    const long position = tell();
    if (MoveTo(length) && !SetEndOfFile(file_)) Fail(GetLastError());
    MoveTo(position);
}
