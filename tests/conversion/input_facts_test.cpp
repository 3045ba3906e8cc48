/*
 * Checks what ReadInputFacts learns from a file's first bytes and its size, using an in-memory
 * source whose stated size need not match the bytes it holds. An ASF start gives the declared
 * length, the protection and whether the file is cut. Bytes of another format end in a
 * ConversionRequestError worded for that format, and a file that yields no bytes passes without a
 * header. PlaySecondsOf is checked for its upper limit and for a missing header.
 */
#include <gtest/gtest.h>

#include <string>

#include "asf_fixture.h"
#include "conversion_request.h"
#include "converter_contract.h"
#include "input_facts.h"

namespace {

using namespace asf_fixture;

// The file's first bytes and a size, as a file much longer than what is read.
class FileStartOf : public ByteSource {
public:
    // The size is stated apart from the bytes, so a few of them can stand for a file of megabytes.
    // With readable false, Size still answers but each read comes back empty, like a file that is
    // there but cannot be read.
    FileStartOf(std::string start, std::uint64_t size, bool readable = true)
        : start_(std::move(start)), size_(size), readable_(readable) {}
    std::uint64_t Size() const override { return size_; }
    std::string ReadAt(std::uint64_t offset, size_t count) const override {
        // The offset check also keeps substr from throwing when a read starts beyond the bytes
        // held; a count that reaches past them is simply shortened.
        if (!readable_ || offset >= start_.size()) return {};
        return start_.substr(static_cast<size_t>(offset), count);
    }

private:
    std::string start_;
    std::uint64_t size_;
    bool readable_;
};

// An empty result means the file was accepted. Another type of exception is not caught and fails
// the test.
std::string RefusalOf(const ByteSource& file) {
    try {
        ReadInputFacts(file);
    } catch (const ConversionRequestError& e) {
        return e.what();
    }
    return "";
}

TEST(InputFacts, TheHeaderTellsTheDeclaredLengthAndACutFile) {
    const InputFacts whole = ReadInputFacts(FileStartOf(FileStart(), kFileSize));
    // An assertion rather than an expectation, because the lines below dereference the header.
    ASSERT_TRUE(whole.header);
    EXPECT_EQ(whole.size, kFileSize);
    EXPECT_EQ(whole.header->PlayMs(), 180000u);
    EXPECT_FALSE(whole.IsCut());
    EXPECT_EQ(PlaySecondsOf(whole.header), 180);
    EXPECT_EQ(whole.protection, AsfProtection::None);

    // The same header over 40 % of the size: it still declares kFileSize, so the file counts as
    // cut.
    const InputFacts cut = ReadInputFacts(FileStartOf(FileStart(), kFileSize * 4 / 10));
    EXPECT_TRUE(cut.IsCut());

    const InputFacts protectedFile = ReadInputFacts(
        FileStartOf(WithObjectAt(kAfterFileProperties, ContentEncryptionObject()), kFileSize));
    EXPECT_EQ(protectedFile.protection, AsfProtection::ContentEncryption);

    EXPECT_EQ(ReadDeclaredProperties(FileStartOf(FileStart(), kFileSize))->fileSize, kFileSize);
}

TEST(InputFacts, AFileThatIsNoWmaIsRefusedForWhatItIs) {
    // Strings with zero bytes inside are built with an explicit length, or they would end at the
    // first zero. "RIFF but short" has only 5 bytes and so never reaches the "WAVE" at offset 8.
    // "empty" and "unreadable" hold the same bytes and differ in size: 0 is refused, 5000 is not.
    const struct {
        const char* what;
        std::string start;
        std::uint64_t size;
        std::string refusal;
    } cases[] = {
        {"empty", "", 0, NotWmaMessage(FileKind::Empty)},
        {"an MP3", "ID3\x03" + std::string(40, '\0'), 5000, NotWmaMessage(FileKind::Mp3)},
        {"text", "touch\nmp3 10\n" + std::string(40, 'x'), 5000, NotWmaMessage(FileKind::Other)},
        {"a WAV", std::string("RIFF\x24\x08\0\0WAVEfmt ", 16) + std::string(30, '\0'), 5000,
         NotWmaMessage(FileKind::Wave)},
        {"an M4A", std::string("\0\0\0\x20", 4) + "ftypM4A " + std::string(30, '\0'), 5000,
         NotWmaMessage(FileKind::Mp4)},
        {"a FLAC", "fLaC" + std::string(40, '\0'), 5000, NotWmaMessage(FileKind::Flac)},
        {"an Ogg", "OggS" + std::string(40, '\0'), 5000, NotWmaMessage(FileKind::Ogg)},
        {"shorter than a header", "abc", 3, NotWmaMessage(FileKind::Other)},
        {"RIFF but short", "RIFF\x24", 5, NotWmaMessage(FileKind::Other)},
        // A file that could not be read is left to the converter to say why.
        {"unreadable", "", 5000, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RefusalOf(FileStartOf(c.start, c.size, c.what != std::string("unreadable"))),
                  c.refusal)
            << c.what;
    }
    EXPECT_FALSE(ReadInputFacts(FileStartOf("", 5000, false)).header);
}

// A header that declares more than any recording still counts in an int.
TEST(InputFacts, PlaySecondsStayWithinWhatTheBarCounts) {
    // In units of 100 ns this is about 922 billion seconds, far beyond an int, so the result stops
    // at 1000 hours, or 3600000 seconds.
    AsfFileProperties absurd;
    absurd.playDuration = 0x7FFFFFFFFFFFFFFFull;
    EXPECT_EQ(PlaySecondsOf(absurd), 1000 * 3600);
    EXPECT_EQ(PlaySecondsOf(std::nullopt), 0);
}

}  // namespace
