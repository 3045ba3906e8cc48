#pragma once

// TagLib's view of a file through a handle the caller holds, so that TagLib
// reads and writes that very file however the caller shares it (TagLib's own
// file stream opens files sharing only reading, which fails while another
// handle may write). The handle stays the caller's; the stream starts at the
// file's beginning wherever the handle's file pointer was.

#include <windows.h>

#include <taglib/tiostream.h>

class HandleStream : public TagLib::IOStream {
public:
    enum class Access { Read, ReadWrite };

    HandleStream(HANDLE file, Access access);
    HandleStream(const HandleStream&) = delete;
    HandleStream& operator=(const HandleStream&) = delete;

    // The error code of the first read or write that failed (or move of
    // one), 0 while none has. TagLib's streams report no errors, so the
    // caller looks here once TagLib is done. After a failure the stream
    // writes nothing more.
    DWORD Failure() const { return failure_; }

    TagLib::FileName name() const override;
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector& data) override;
    void insert(const TagLib::ByteVector& data, unsigned long start = 0,
                unsigned long replace = 0) override;
    void removeBlock(unsigned long start = 0, unsigned long length = 0) override;
    bool readOnly() const override { return access_ == Access::Read; }
    bool isOpen() const override { return true; }
    void seek(long offset, Position position = Beginning) override;
    long tell() const override;
    long length() override;
    void truncate(long length) override;

private:
    bool Fail(DWORD error) const;
    bool CanWrite();
    bool MoveTo(long long offset);
    // The length asked for, cut to what the file holds after the position.
    unsigned long ReadableBytes(unsigned long length);
    // Bytes at the offset, fewer where the file ends; none after a failure.
    TagLib::ByteVector ReadAt(long long offset, unsigned long count);
    void WriteAt(long long offset, const TagLib::ByteVector& data);

    HANDLE file_;
    Access access_;
    mutable DWORD failure_ = 0;
};
