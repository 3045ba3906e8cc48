// TagLib's stream over a handle the caller holds: its edits, and a tag
// written through it into a file another handle reads meanwhile.

#include <gtest/gtest.h>

#include <windows.h>

#include <taglib/mpegfile.h>
#include <taglib/tfilestream.h>

#include "win32/expected_environment.h"
#include "win32/test_folders.h"
#include "handle_stream.h"
#include "scoped_handle.h"
#include "tag/logic/tag_test_support.h"
#include "windows_tag_test_support.h"

namespace {

// A file's bytes as a pattern that shows where each byte came from.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i * 31 % 26 + i / 26 % 3);
    return bytes;
}

TEST(HandleStream, EditsTheFileAsTagLibAsks) {
    const std::string ten = "0123456789";
    const struct {
        const char* what;
        std::function<void(HandleStream&)> edit;
        std::string result;
    } cases[] = {
        {"insert at the start", [](HandleStream& s) { s.insert("ab", 0, 0); }, "ab0123456789"},
        {"insert in the middle", [](HandleStream& s) { s.insert("ab", 4, 0); }, "0123ab456789"},
        {"insert at the end", [](HandleStream& s) { s.insert("ab", 10, 0); }, "0123456789ab"},
        {"replace by as much", [](HandleStream& s) { s.insert("ab", 3, 2); }, "012ab56789"},
        {"replace by more", [](HandleStream& s) { s.insert("abcd", 2, 1); }, "01abcd3456789"},
        {"replace by less", [](HandleStream& s) { s.insert("a", 2, 3); }, "01a56789"},
        {"remove a block", [](HandleStream& s) { s.removeBlock(2, 3); }, "0156789"},
        {"remove past the end", [](HandleStream& s) { s.removeBlock(8, 5); }, "01234567"},
        {"truncate", [](HandleStream& s) { s.truncate(4); }, "0123"},
        {"write after a seek from the end",
         [](HandleStream& s) {
             s.seek(-2, TagLib::IOStream::End);
             s.writeBlock("xyz");
         },
         "01234567xyz"},
    };
    const ScratchFolder folder;
    for (const auto& c : cases) {
        const std::wstring path = folder / L"edit.bin";
        WriteTextFile(path, ten);
        {
            const ScopedHandle file = OpenToWrite(path);
            HandleStream stream(file.Get(), HandleStream::Access::ReadWrite);
            c.edit(stream);
            EXPECT_EQ(stream.Failure(), 0u) << c.what;
            EXPECT_EQ(stream.length(), static_cast<long>(c.result.size())) << c.what;
        }
        EXPECT_EQ(ReadTextFile(path), c.result) << c.what;
    }
}

// Moves of more than the stream holds in memory at once, both ways.
TEST(HandleStream, MovesLargeFilesWhole) {
    const ScratchFolder folder;
    const std::wstring path = folder / L"large.bin";
    const std::string original = Pattern(3 * 1024 * 1024 + 17);
    const std::string inserted = Pattern(100 * 1024 + 3);
    WriteTextFile(path, original);
    const ScopedHandle file = OpenToWrite(path);
    HandleStream stream(file.Get(), HandleStream::Access::ReadWrite);
    stream.insert(TagLib::ByteVector(inserted.data(), static_cast<unsigned int>(inserted.size())),
                  5, 2);
    EXPECT_EQ(ReadTextFile(path), original.substr(0, 5) + inserted + original.substr(7));
    stream.removeBlock(5, static_cast<unsigned long>(inserted.size()));
    EXPECT_EQ(ReadTextFile(path), original.substr(0, 5) + original.substr(7));
    EXPECT_EQ(stream.Failure(), 0u);
}

// The handle's file pointer may be anywhere; TagLib's reads start at the
// file's beginning.
TEST(HandleStream, StartsAtTheFilesBeginning) {
    const ScratchFolder folder;
    const std::wstring path = folder / L"start.bin";
    WriteTextFile(path, "0123456789");
    const ScopedHandle file = OpenToWrite(path);
    SetFilePointer(file.Get(), 7, nullptr, FILE_BEGIN);
    HandleStream stream(file.Get(), HandleStream::Access::Read);
    EXPECT_EQ(Bytes(stream.readBlock(4)), "0123");
    EXPECT_EQ(stream.tell(), 4);
}

// A length read from a damaged header can ask for nearly 2 GB: a read gives
// what the file holds from the position on, and never allocates more.
TEST(HandleStream, ReadsNoMoreThanTheFileHolds) {
    const ScratchFolder folder;
    const std::wstring path = folder / L"short.bin";
    const std::string bytes = Pattern(100 * 1024);
    WriteTextFile(path, bytes);
    const ScopedHandle file = OpenToWrite(path, GENERIC_READ);
    HandleStream stream(file.Get(), HandleStream::Access::Read);
    const struct {
        long position;
        unsigned long length;
        std::string expected;
    } cases[] = {
        {0, 0x7FFFFFF0ul, bytes},
        {90 * 1024, 0x7FFFFFF0ul, bytes.substr(90 * 1024)},
        {90 * 1024, 20 * 1024, bytes.substr(90 * 1024)},
        {10, 5, bytes.substr(10, 5)},
        {100 * 1024, 0x7FFFFFF0ul, ""},
        {200 * 1024, 0xFFFFFFFFul, ""},
    };
    for (const auto& c : cases) {
        stream.seek(c.position);
        const TagLib::ByteVector read = stream.readBlock(c.length);
        EXPECT_EQ(read.size(), c.expected.size()) << c.position << " " << c.length;
        EXPECT_EQ(Bytes(read), c.expected) << c.position << " " << c.length;
    }
    EXPECT_EQ(stream.Failure(), 0u);
}

TEST(HandleStream, ReportsWhatItCouldNotDo) {
    const ScratchFolder folder;
    const std::wstring path = folder / L"read-only.bin";
    WriteTextFile(path, "0123456789");
    {
        // A stream for reading writes nothing.
        const ScopedHandle file = OpenToWrite(path);
        HandleStream stream(file.Get(), HandleStream::Access::Read);
        stream.insert("ab", 0, 0);
        EXPECT_EQ(stream.Failure(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    {
        // Nor does a handle without write access; after the first failure
        // the stream writes nothing more.
        const ScopedHandle file = OpenToWrite(path, GENERIC_READ);
        HandleStream stream(file.Get(), HandleStream::Access::ReadWrite);
        stream.insert("ab", 0, 0);
        EXPECT_EQ(stream.Failure(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        stream.truncate(2);
    }
    EXPECT_EQ(ReadTextFile(path), "0123456789");
}

// Velmora holds its own MP3 open and may let others read it; TagLib's own
// file stream, which shares only reading, cannot open it then, but a stream
// over the held handle writes the tag, and another handle reads it at once.
TEST(HandleStream, WritesATagIntoAFileHeldOpenWhileAnotherHandleReads) {
    const ScratchFolder folder(L"태그 쓰기");
    const std::wstring path = folder / L"곡.mp3";
    ASSERT_TRUE(CopyFileW(WorkFile(L"sine_1s_mono.mp3").c_str(), path.c_str(), FALSE));
    const ScopedHandle held = OpenToWrite(path);
    const ScopedHandle reader(CreateFileW(path.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(reader);

    EXPECT_FALSE(TagLib::FileStream(path.c_str()).isOpen()) << "TagLib's own stream shares less";

    HandleStream stream(held.Get(), HandleStream::Access::ReadWrite);
    {
        TagLib::MPEG::File mp3(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
        mp3.ID3v2Tag(true)->setTitle(Utf8("새 제목"));
        ASSERT_TRUE(
            mp3.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3));
    }
    EXPECT_EQ(stream.Failure(), 0u);

    std::string seen(64 * 1024, '\0');
    DWORD read = 0;
    ASSERT_TRUE(
        ReadFile(reader.Get(), seen.data(), static_cast<DWORD>(seen.size()), &read, nullptr));
    seen.resize(read);
    ReadBack tag(TagLib::ByteVector(seen.data(), static_cast<unsigned int>(seen.size())));
    EXPECT_EQ(Text(tag.Tag().title()), "새 제목");
}

}  // namespace
