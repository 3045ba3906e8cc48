// The output path and the converter lookup with the system's own ANSI code
// page; run under the Japanese code page, whose double-byte characters can
// end in byte 0x5C ('\'), and under the Korean one.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "ansi_code_page.h"
#include "conversion_request.h"
#include "converter_contract.h"

namespace {

// The -1 makes both calls count the terminating zero, so `length` includes it and the last line
// takes it off again. Left on, `so` below would hold three bytes instead of two.
std::string ToAnsi(const std::wstring& text) {
    const int length =
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, ansi.data(), length, nullptr, nullptr);
    ansi.pop_back();
    return ansi;
}

TEST(AnsiCodePage, JapaneseNamesWhoseSecondByteIsABackslash) {
    if (GetACP() != 932) GTEST_SKIP() << "needs code page 932";
    const AnsiCodePage page;
    const std::string so = ToAnsi(L"ソ");
    ASSERT_EQ(so, "\x83\x5C");
    EXPECT_TRUE(page.IsLeadByte(0x83));
    EXPECT_FALSE(page.IsLeadByte('\\'));

    // 表 is 0x95 0x5C in this code page. A search byte by byte would take its second byte for the
    // last separator, count the dot as part of a folder name and append .mp3 instead of replacing
    // .表.
    EXPECT_EQ(MakeOutputFileName(ToAnsi(LR"(C:\曲\ソ.表)"), page), ToAnsi(LR"(C:\曲\ソ.mp3)"));
    EXPECT_EQ(MakeOutputFileName(ToAnsi(LR"(C:\曲.ソ\表)"), page), ToAnsi(LR"(C:\曲.ソ\表.mp3)"));
    EXPECT_EQ(FolderOf(ToAnsi(LR"(C:\ソ\表.exe)"), page), ToAnsi(LR"(C:\ソ)"));
    // The folder's last byte is 0x5C but no separator, so one must still be put before the file
    // name.
    EXPECT_EQ(ConverterCandidates(ToAnsi(LR"(C:\ソ)"), "", page).at(0),
              ToAnsi(LR"(C:\ソ\ffmpeg.exe)"));
    EXPECT_EQ(page.ToUtf8(ToAnsi(L"曲ソ")), "曲ソ");
}

TEST(AnsiCodePage, KoreanNames) {
    if (GetACP() != 949) GTEST_SKIP() << "needs code page 949";
    const AnsiCodePage page;
    EXPECT_EQ(MakeOutputFileName(ToAnsi(LR"(C:\음악\내 노래.WMA)"), page),
              ToAnsi(LR"(C:\음악\내 노래.mp3)"));
    try {
        // .Mp3 and .mp3 differ only in case, which still makes input and output the same file. The
        // message is UTF-8, unlike the ANSI path passed in.
        MakeOutputFileName(ToAnsi(LR"(C:\음악\노래.Mp3)"), page);
        FAIL();
    } catch (const ConversionRequestError& e) {
        EXPECT_STREQ(e.what(), R"(C:\음악\노래.mp3: 출력 파일이 입력 파일과 같습니다)");
    }
}

}  // namespace
