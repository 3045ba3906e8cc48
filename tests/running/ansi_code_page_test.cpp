// The converter's text that is not UTF-8 is in the system's ANSI code page;
// it reaches the user's messages decoded. Run under the Korean, Japanese and
// Western code pages, each run told which one it must find.

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>

#include "ansi_code_page.h"
#include "converter_text.h"
#include "text_encoding.h"
#include "win32/expected_environment.h"
#include "win32/test_folders.h"

namespace {

std::string ToAnsi(const std::wstring& text) { return Encoded(CP_ACP, text); }

// Text that each code page holds; U+30BD and U+8868 end in byte 0x5C ('\')
// in code page 932.
const std::map<UINT, std::wstring> kTextOfCodePage = {
    {949, L"C:\\음악\\내 노래.wma"},
    {932, L"C:\\曲\\ソ.表"},
    {1252, L"C:\\Musik\\Café Müller.wma"},
};

const std::wstring& TextOfThisCodePage() { return kTextOfCodePage.at(GetACP()); }

TEST(AnsiCodePage, DecodesTextOfThisCodePage) {
    const std::string ansi = ToAnsi(TextOfThisCodePage());
    ASSERT_FALSE(IsValidUtf8(ansi)) << "the case must not be plain UTF-8";
    EXPECT_EQ(AnsiCodePage().ToUtf8(ansi), WideToUtf8(TextOfThisCodePage()));
}

TEST(AnsiCodePage, ConverterFailureInTheCodePageIsShownDecoded) {
    const AnsiCodePage page;
    ConverterTextReader reader(page);
    reader.ReadChunk(ToAnsi(TextOfThisCodePage()) + ": Invalid data found\r\n");
    EXPECT_EQ(reader.FailureReason(), WideToUtf8(TextOfThisCodePage()) + ": Invalid data found");
}

}  // namespace
