// The MP3's tag written by WriteMp3Tag into real files through the handle
// Velmora holds, from WMAs whose attributes TagLib set, read back with
// TagLib; the folders' covers; the reasons when the tag cannot be written;
// and the stamp read back from a path.

#include <gtest/gtest.h>

#include <windows.h>

#include <taglib/asffile.h>

#include <functional>

#include "win32/expected_environment.h"
#include "win32/test_folders.h"
#include "mp3_tag.h"
#include "text_encoding.h"
#include "tag/logic/tag_test_support.h"
#include "windows_tag_test_support.h"

namespace {

constexpr WmaStamp kStamp{9659, 133563276000000000};

TagLib::ByteVector FileAt(const std::wstring& path) {
    const std::string bytes = ReadTextFile(path);
    return TagLib::ByteVector(bytes.data(), static_cast<unsigned int>(bytes.size()));
}

// A WMA made from the encoder's fixture with the attributes the set-up gives,
// the placeholders of SetGuidPlaceholders typed as GUIDs. A fixture that is
// missing fails the test at the caller's ASSERT_TRUE.
[[nodiscard]] testing::AssertionResult WriteWma(
    const std::wstring& path, const std::function<void(TagLib::ASF::Tag&)>& setUp) {
    TagLib::ByteVectorStream stream(FileAt(WorkFile(L"wma92-voice.wma")));
    bool placeholders = false;
    {
        TagLib::ASF::File wma(&stream);
        if (!wma.isValid() || wma.tag() == nullptr)
            return testing::AssertionFailure() << "wma92-voice.wma is missing or no WMA";
        setUp(*wma.tag());
        placeholders = wma.tag()->contains("WM/WMCollectionID");
        wma.save();
    }
    TagLib::ByteVector bytes = *stream.data();
    if (placeholders) MarkGuidPlaceholders(bytes);
    if (testing::Test::HasFatalFailure())
        return testing::AssertionFailure() << "the GUID placeholders could not be typed";
    WriteTextFile(path, Bytes(bytes));
    return testing::AssertionSuccess();
}

void WithAlbum(TagLib::ASF::Tag& tag, const char* album) {
    tag.setAttribute("WM/AlbumTitle", TagLib::ASF::Attribute(Utf8(album)));
}

// The MP3 copied to the path and given the WMA's tag, as the road does it:
// through the handle it holds. A fixture that is missing fails the test at
// the caller's ASSERT_TRUE, before anything reads the copy.
[[nodiscard]] testing::AssertionResult TagCopy(const std::wstring& mp3Source,
                                               const std::wstring& mp3, const std::wstring& wma,
                                               FolderCovers& covers) {
    if (!CopyFileW(mp3Source.c_str(), mp3.c_str(), FALSE))
        return testing::AssertionFailure()
               << "no copy of " << Utf8(mp3Source) << " (error " << GetLastError() << ")";
    const ScopedHandle held = OpenToWrite(mp3);
    if (!held) return testing::AssertionFailure() << Utf8(mp3) << " cannot be opened";
    // Where the converter left the file pointer.
    SetFilePointer(held.Get(), 0, nullptr, FILE_END);
    WriteMp3Tag(held.Get(), wma, kStamp, covers);
    return testing::AssertionSuccess();
}

TEST(WriteMp3Tag, WritesEveryFieldOfTheWma) {
    const ScratchFolder folder(L"내 음악");
    const std::wstring wma = folder / L"곡 🎵.wma";
    ASSERT_TRUE(WriteWma(wma, SetEveryField));
    // Kept with the tagged MP3s for tag_tests.sh to read back with mutagen.
    EXPECT_TRUE(CopyFileW(wma.c_str(), WorkFile(L"every-field.wma").c_str(), FALSE));
    // The converter's kind of MP3s, kept for tag_tests.sh to probe.
    for (const wchar_t* name : {L"cbr.mp3", L"vbr.mp3"}) {
        const std::wstring mp3 = folder / (std::wstring(L"곡 🎵 ") + name);
        FolderCovers covers;
        ASSERT_TRUE(TagCopy(WorkFile(name), mp3, wma, covers));
        ExpectEveryField(FileAt(mp3));
        const TagLib::ByteVector original = FileAt(WorkFile(name));
        const TagLib::ByteVector tagged = FileAt(mp3);
        EXPECT_TRUE(tagged.mid(TagBytes(tagged)) == original)
            << "the converter's MP3 follows whole";
        EXPECT_TRUE(
            CopyFileW(mp3.c_str(), WorkFile(std::wstring(L"tagged-") + name).c_str(), FALSE));

        const std::optional<Mp3Stamp> stamp = ReadMp3Stamp(mp3);
        ASSERT_TRUE(stamp);
        EXPECT_TRUE(IsStampOf(*stamp, kStamp));
    }
}

// The pictures in the MP3's tag.
std::vector<TagLib::ByteVector> PicturesOf(const std::wstring& mp3) {
    ReadBack tag(FileAt(mp3));
    std::vector<TagLib::ByteVector> pictures;
    for (auto* frame : tag.Frames<TagLib::ID3v2::AttachedPictureFrame>("APIC")) {
        EXPECT_EQ(frame->type(), TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        pictures.push_back(frame->picture());
    }
    return pictures;
}

void WritePicture(const std::wstring& path, const TagLib::ByteVector& picture, bool hidden) {
    WriteTextFile(path, Bytes(picture));
    if (hidden) SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
}

TEST(WriteMp3Tag, TakesTheCoverTheFolderKeepsForTheAlbum) {
    const TagLib::ByteVector albumArt = PictureBytes(6000, 'g');
    const TagLib::ByteVector folderPicture = PictureBytes(7000, 'f');
    const TagLib::ByteVector own = PictureBytes(8000, 'o');
    const std::wstring mp3 = WorkFile(L"sine_1s_mono.mp3");
    const auto withId = [](TagLib::ASF::Tag& tag) {
        WithAlbum(tag, "앨범");
        SetGuidPlaceholders(tag);
    };
    {
        // The album art of the WMA's own collection, hidden as a player keeps
        // it and named in other case, before Folder.jpg.
        const ScratchFolder folder;
        WritePicture(folder / L"ALBUMART_{0fb2d6b2-6a4d-4b57-9c1e-3d5a7f0e1c2b}_LARGE.JPG",
                     albumArt, true);
        WritePicture(folder / L"Folder.jpg", folderPicture, true);
        ASSERT_TRUE(WriteWma(folder / L"1.wma", withId));
        FolderCovers covers;
        ASSERT_TRUE(TagCopy(mp3, folder / L"1.mp3", folder / L"1.wma", covers));
        const auto pictures = PicturesOf(folder / L"1.mp3");
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_TRUE(pictures[0] == albumArt);
    }
    {
        // Folder.jpg of a folder of one album, its titles read once per batch:
        // a title changed since does not count.
        const ScratchFolder folder;
        WritePicture(folder / L"folder.JPG", folderPicture, false);
        ASSERT_TRUE(
            WriteWma(folder / L"1.wma", [](TagLib::ASF::Tag& tag) { WithAlbum(tag, "앨범"); }));
        ASSERT_TRUE(
            WriteWma(folder / L"2.wma", [](TagLib::ASF::Tag& tag) { WithAlbum(tag, "앨범"); }));
        FolderCovers covers;
        ASSERT_TRUE(TagCopy(mp3, folder / L"1.mp3", folder / L"1.wma", covers));
        ASSERT_TRUE(WriteWma(folder / L"2.wma",
                             [](TagLib::ASF::Tag& tag) { WithAlbum(tag, "다른 앨범"); }));
        ASSERT_TRUE(TagCopy(mp3, folder / L"2.mp3", folder / L"2.wma", covers));
        for (const wchar_t* name : {L"1.mp3", L"2.mp3"}) {
            const auto pictures = PicturesOf(folder / name);
            ASSERT_EQ(pictures.size(), 1u);
            EXPECT_TRUE(pictures[0] == folderPicture);
        }
    }
    {
        // Folder.jpg of a folder of two albums belongs to neither.
        const ScratchFolder folder;
        WritePicture(folder / L"Folder.jpg", folderPicture, false);
        ASSERT_TRUE(
            WriteWma(folder / L"1.wma", [](TagLib::ASF::Tag& tag) { WithAlbum(tag, "앨범 1"); }));
        ASSERT_TRUE(
            WriteWma(folder / L"2.wma", [](TagLib::ASF::Tag& tag) { WithAlbum(tag, "앨범 2"); }));
        FolderCovers covers;
        ASSERT_TRUE(TagCopy(mp3, folder / L"1.mp3", folder / L"1.wma", covers));
        EXPECT_TRUE(PicturesOf(folder / L"1.mp3").empty());
    }
    {
        // A WMA's own picture comes before any of the folder's.
        const ScratchFolder folder;
        WritePicture(folder / L"Folder.jpg", folderPicture, false);
        ASSERT_TRUE(WriteWma(folder / L"1.wma", [&](TagLib::ASF::Tag& tag) {
            WithAlbum(tag, "앨범");
            tag.setAttribute("WM/Picture", PictureAttribute(own, "image/jpeg",
                                                            TagLib::ASF::Picture::FrontCover, ""));
        }));
        FolderCovers covers;
        ASSERT_TRUE(TagCopy(mp3, folder / L"1.mp3", folder / L"1.wma", covers));
        const auto pictures = PicturesOf(folder / L"1.mp3");
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_TRUE(pictures[0] == own);
    }
}

// The reason WriteMp3Tag raises, or "" when it raises none.
std::string ReasonOf(const std::function<void()>& write) {
    try {
        write();
    } catch (const TagWriteError& error) {
        return error.what();
    }
    return "";
}

bool StartsAndEnds(const std::string& text, const std::string& start, const std::string& end) {
    return text.rfind(start, 0) == 0 && text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(WriteMp3Tag, SaysWhyTheTagCannotBeWritten) {
    const ScratchFolder folder;
    const std::wstring wma = folder / L"1.wma";
    const std::wstring mp3 = folder / L"1.mp3";
    ASSERT_TRUE(WriteWma(wma, [](TagLib::ASF::Tag& tag) { tag.setTitle("Title"); }));
    ASSERT_TRUE(CopyFileW(WorkFile(L"cbr.mp3").c_str(), mp3.c_str(), FALSE));
    FolderCovers covers;

    {
        const ScopedHandle readOnly = OpenToWrite(mp3, GENERIC_READ);
        const std::string reason =
            ReasonOf([&] { WriteMp3Tag(readOnly.Get(), wma, kStamp, covers); });
        EXPECT_TRUE(StartsAndEnds(reason, "MP3에 태그를 쓰지 못했습니다: ", " (오류 코드 5)."))
            << reason;
    }
    const ScopedHandle held = OpenToWrite(mp3);
    EXPECT_TRUE(StartsAndEnds(
        ReasonOf([&] { WriteMp3Tag(held.Get(), folder / L"없는.wma", kStamp, covers); }),
        "WMA 파일의 태그를 읽지 못했습니다: ", " (오류 코드 2)."));
    // A header whose attributes cannot be made out costs only the tags.
    WriteTextFile(folder / L"text.wma", "not a WMA");
    EXPECT_NO_THROW(WriteMp3Tag(held.Get(), folder / L"text.wma", kStamp, covers));
    ASSERT_TRUE(WriteWma(folder / L"damaged.wma", [](TagLib::ASF::Tag& tag) {
        tag.setAttribute("WM/Picture",
                         TagLib::ASF::Attribute(TagLib::ByteVector("\x03\x10\x00", 3)));
    }));
    EXPECT_EQ(ReasonOf([&] { WriteMp3Tag(held.Get(), folder / L"damaged.wma", kStamp, covers); }),
              "WMA 파일에 든 그림이 손상되어 MP3에 태그를 쓰지 못했습니다.");

    // A Folder.jpg another program holds without sharing.
    const ScratchFolder album;
    WritePicture(album / L"Folder.jpg", PictureBytes(100, 'f'), false);
    ASSERT_TRUE(WriteWma(album / L"1.wma", [](TagLib::ASF::Tag& tag) { WithAlbum(tag, "앨범"); }));
    const ScopedHandle locked(CreateFileW((album / L"Folder.jpg").c_str(), GENERIC_READ, 0, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(locked);
    FolderCovers albumCovers;
    EXPECT_TRUE(StartsAndEnds(
        ReasonOf([&] { WriteMp3Tag(held.Get(), album / L"1.wma", kStamp, albumCovers); }),
        "폴더의 앨범 그림 Folder.jpg 파일을 읽지 못했습니다: ", " (오류 코드 32)."));
}

// Whether the converter left audio is for the caller to judge: an empty MP3
// gets its tag as any other.
TEST(WriteMp3Tag, TagsAnEmptyMp3) {
    const ScratchFolder folder;
    ASSERT_TRUE(WriteWma(folder / L"1.wma", [](TagLib::ASF::Tag& tag) { tag.setTitle("Title"); }));
    WriteTextFile(folder / L"1.mp3", "");
    const ScopedHandle held = OpenToWrite(folder / L"1.mp3");
    FolderCovers covers;
    EXPECT_EQ(ReasonOf([&] { WriteMp3Tag(held.Get(), folder / L"1.wma", kStamp, covers); }), "");
    const TagLib::ByteVector tagged = FileAt(folder / L"1.mp3");
    EXPECT_EQ(TagBytes(tagged), tagged.size()) << "the tag alone";
    EXPECT_EQ(TextOfFrame(tagged, "TIT2").text, "Title");
}

// A WMA whose Metadata Library holds a descriptor that says it is nearly
// 2 GB long (as a damaged file can): the converter passes over that object.
void WriteWmaWithDamagedDescriptor(const std::wstring& path, const char* album) {
    const std::string name = "Velmora/Damaged";
    ASSERT_TRUE(WriteWma(path, [&](TagLib::ASF::Tag& tag) {
        WithAlbum(tag, album);
        // A language puts the attribute into the Metadata Library.
        TagLib::ASF::Attribute damaged(TagLib::ByteVector("0123456789", 10));
        damaged.setLanguage(1);
        tag.setAttribute(name.c_str(), damaged);
    }));
    std::string bytes = ReadTextFile(path);
    // The descriptor's data length stands just before its name (UTF-16).
    std::string utf16;
    for (char c : name) utf16 += {c, '\0'};
    const size_t at = bytes.find(utf16);
    ASSERT_NE(at, std::string::npos);
    ASSERT_GE(at, 4u);
    bytes.replace(at - 4, 4, std::string("\xF0\xFF\xFF\x7F", 4));
    WriteTextFile(path, bytes);
}

// A damaged WMA fails nothing but perhaps its own tags; its neighbours in the
// folder, whose cover rule reads it, convert with theirs.
TEST(WriteMp3Tag, DamagedHeaderFailsNoFileOfTheFolder) {
    const ScratchFolder folder;
    WritePicture(folder / L"Folder.jpg", PictureBytes(5000, 'f'), true);
    ASSERT_NO_FATAL_FAILURE(WriteWmaWithDamagedDescriptor(folder / L"2.wma", "앨범"));
    ASSERT_TRUE(WriteWma(folder / L"1.wma", [](TagLib::ASF::Tag& tag) {
        WithAlbum(tag, "앨범");
        tag.setTitle(Utf8("하나"));
    }));
    ASSERT_TRUE(WriteWma(folder / L"3.wma", [](TagLib::ASF::Tag& tag) {
        WithAlbum(tag, "앨범");
        tag.setTitle(Utf8("셋"));
    }));
    FolderCovers covers;
    for (const wchar_t* name : {L"1", L"2", L"3"}) {
        const std::wstring mp3 = folder / (std::wstring(name) + L".mp3");
        ASSERT_TRUE(CopyFileW(WorkFile(L"cbr.mp3").c_str(), mp3.c_str(), FALSE));
        const ScopedHandle held = OpenToWrite(mp3);
        EXPECT_EQ(ReasonOf([&] {
                      WriteMp3Tag(held.Get(), folder / (std::wstring(name) + L".wma"), kStamp,
                                  covers);
                  }),
                  "")
            << WideToUtf8(name);
    }
    EXPECT_EQ(TextOfFrame(FileAt(folder / L"1.mp3"), "TIT2").text, "하나");
    EXPECT_EQ(TextOfFrame(FileAt(folder / L"3.mp3"), "TIT2").text, "셋");
    // The damaged one's album title cannot be told: the folder's picture is
    // not known to be the album's.
    EXPECT_TRUE(PicturesOf(folder / L"1.mp3").empty());
    const std::optional<Mp3Stamp> stamp = ReadMp3Stamp(folder / L"2.mp3");
    ASSERT_TRUE(stamp) << "the damaged WMA's MP3 carries its stamp";
    EXPECT_EQ(stamp->size, kStamp.size);
}

// An ID3v2 header whose size says 256 MB on a file of a few bytes.
TEST(ReadMp3Stamp, IsNoneForADamagedTag) {
    const ScratchFolder folder;
    WriteTextFile(folder / L"damaged.mp3",
                  std::string("ID3\x03\x00\x00\x7F\x7F\x7F\x7F", 10) + std::string(200, '\xFF'));
    EXPECT_FALSE(ReadMp3Stamp(folder / L"damaged.mp3"));
}

TEST(ReadMp3Stamp, IsNoneWithoutAStampOfVelmoras) {
    const ScratchFolder folder;
    EXPECT_FALSE(ReadMp3Stamp(WorkFile(L"cbr.mp3"))) << "no ID3v2 tag";
    EXPECT_FALSE(ReadMp3Stamp(WorkFile(L"sine_1s_mono.mp3"))) << "another program's tag";
    EXPECT_FALSE(ReadMp3Stamp(folder / L"none.mp3")) << "no file";
    EXPECT_FALSE(ReadMp3Stamp(folder.Path())) << "a folder";
    WriteTextFile(folder / L"text.mp3", "ID3 but not really");
    EXPECT_FALSE(ReadMp3Stamp(folder / L"text.mp3")) << "no MP3";
}

TEST(ReadMp3Stamp, ReadsAnMp3AnotherProgramHoldsOpen) {
    const ScratchFolder folder;
    ASSERT_TRUE(WriteWma(folder / L"1.wma", [](TagLib::ASF::Tag&) {}));
    FolderCovers covers;
    ASSERT_TRUE(
        TagCopy(WorkFile(L"sine_1s_mono.mp3"), folder / L"1.mp3", folder / L"1.wma", covers));
    const ScopedHandle player = OpenToWrite(folder / L"1.mp3");
    const std::optional<Mp3Stamp> stamp = ReadMp3Stamp(folder / L"1.mp3");
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->size, kStamp.size);
    EXPECT_EQ(stamp->lastWriteTime, kStamp.lastWriteTime);
    EXPECT_EQ(stamp->recipe, kOutputRecipe);
}

}  // namespace
