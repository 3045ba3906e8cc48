// Velmora.exe as a file: its icon group, as Explorer shows it, and its Korean
// version information.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

#include "win32/expected_environment.h"
#include "win32/fake_mp3.h"
#include "win32/fake_wma.h"
#include "win32/test_folders.h"
#include "window/installation.h"
#include "window/velmora_under_test.h"

namespace {

// The resource data of a module loaded as a data file.
std::string_view ResourceData(HMODULE module, const wchar_t* name, const wchar_t* type) {
    const HRSRC found = FindResourceW(module, name, type);
    // A resource that is not there gives an empty view, which the group's size check below turns
    // into a failed test instead of a read through null.
    if (found == nullptr) return {};
    // The view points into the loaded module and copies nothing, so it holds good only while the
    // module stays loaded.
    return {static_cast<const char*>(LockResource(LoadResource(module, found))),
            SizeofResource(module, found)};
}

// EnumResourceNamesW hands back its last argument unchanged as first: the address of the caller's
// ULONG_PTR, where the name is stored as a number.
BOOL CALLBACK TakeFirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR first) {
    *reinterpret_cast<ULONG_PTR*>(first) = reinterpret_cast<ULONG_PTR>(name);
    // FALSE ends the enumeration, so a later group cannot overwrite the first. EnumResourceNamesW
    // then returns FALSE as well, which is why the test checks the stored name and not the call's
    // result.
    return FALSE;
}

#pragma pack(push, 2)
// Packed to 2 bytes, an entry takes 4 + 4 + 4 + 2 = 14 bytes. Default alignment would pad it to
// 16, and each entry after the first would be read from the wrong place.
struct IconGroupEntry {  // an entry of an icon group resource, as Windows lays it out
    BYTE width, height, colorCount, reserved;
    WORD planes, bitCount;
    DWORD bytesInResource;
    WORD id;
};
#pragma pack(pop)

// Explorer shows a program's first icon group; Windows 7 reads PNG-compressed
// images reliably only at 256 pixels, so the smaller ones are bitmaps, each
// with its alpha channel and its AND mask.
TEST(ProgramFile, FirstIconGroupHoldsEverySizeFrom16To256) {
    const std::wstring program = ProgramFolder() + L"\\Velmora.exe";
    // The smart pointer unloads the module even when an ASSERT leaves the test early. Loaded as a
    // data file, the program runs no code here.
    const std::unique_ptr<std::remove_pointer_t<HMODULE>, decltype(&FreeLibrary)> loaded(
        LoadLibraryExW(program.c_str(), nullptr,
                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE),
        &FreeLibrary);
    const HMODULE module = loaded.get();
    ASSERT_NE(module, nullptr);
    ULONG_PTR first = 0;
    EnumResourceNamesW(module, RT_GROUP_ICON, TakeFirstName, reinterpret_cast<LONG_PTR>(&first));
    ASSERT_NE(first, 0u) << "no icon group";
    // A name that is no integer would be a pointer to a string, and MAKEINTRESOURCEW below would
    // cut it to 16 bits.
    ASSERT_TRUE(IS_INTRESOURCE(first)) << "the resource script numbers the group";
    const std::string_view group = ResourceData(module, MAKEINTRESOURCEW(first), RT_GROUP_ICON);
    ASSERT_GE(group.size(), 6u);
    WORD count = 0;
    std::memcpy(&count, group.data() + 4, sizeof count);
    // A 6-byte header and 14 bytes an entry: eight images make 6 + 8 * 14 = 118. The exact match
    // also keeps the loop's reads inside the group.
    ASSERT_EQ(group.size(), 6 + count * sizeof(IconGroupEntry));

    std::set<int> sizes;
    for (WORD i = 0; i < count; ++i) {
        IconGroupEntry entry;
        std::memcpy(&entry, group.data() + 6 + i * sizeof entry, sizeof entry);
        // One byte cannot hold 256, so the format writes it as 0.
        const int size = entry.width == 0 ? 256 : entry.width;
        sizes.insert(size);
        EXPECT_EQ(entry.bitCount, 32) << size;
        const std::string_view image = ResourceData(module, MAKEINTRESOURCEW(entry.id), RT_ICON);
        ASSERT_EQ(image.size(), entry.bytesInResource) << size;
        if (size == 256) {
            EXPECT_EQ(image.substr(0, 8), std::string_view("\x89PNG\r\n\x1a\n", 8));
            continue;
        }
        BITMAPINFOHEADER header;
        ASSERT_GE(image.size(), sizeof header) << size;
        std::memcpy(&header, image.data(), sizeof header);
        EXPECT_EQ(header.biSize, sizeof header) << size;
        EXPECT_EQ(header.biWidth, size);
        EXPECT_EQ(header.biHeight, 2 * size) << "colours and mask";
        EXPECT_EQ(header.biBitCount, 32) << size;
        // The mask has one bit a pixel, each row padded to 4 bytes: 20 pixels give 51 / 32 * 4 = 4
        // bytes, 40 give 71 / 32 * 4 = 8. A 16-pixel image is thus 40 + 1024 + 64 = 1128 bytes.
        const size_t maskRow = (size + 31) / 32 * 4;
        EXPECT_EQ(image.size(), sizeof header + size * size * 4 + size * maskRow)
            << size << " pixels: the AND mask follows the colours";
    }
    for (int size : {16, 20, 24, 32, 40, 48, 64, 256}) EXPECT_EQ(sizes.count(size), 1u) << size;
}

TEST(ProgramFile, VersionInformationIsKorean) {
    const std::wstring program = ProgramFolder() + L"\\Velmora.exe";
    DWORD ignored = 0;
    std::vector<char> information(GetFileVersionInfoSizeW(program.c_str(), &ignored));
    ASSERT_FALSE(information.empty());
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(information.size()),
                                    information.data()));
    // VerQueryValueW points value into information, so there is nothing to free and the vector has
    // to outlive each use.
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(information.data(), L"\\VarFileInfo\\Translation", &value, &length));
    // A language and a code page, one WORD each. A second translation would make this 8.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(static_cast<const WORD*>(value)[0], 0x0412) << "Korean";
    EXPECT_EQ(static_cast<const WORD*>(value)[1], 1200) << "Unicode";

    const std::pair<const wchar_t*, const wchar_t*> texts[] = {
        {L"FileDescription", L"Velmora - WMA를 MP3로 변환하는 프로그램"},
        {L"LegalCopyright", L"Copyright (C) 2026 the Velmora developers"},
        {L"ProductName", L"Velmora"},
        {L"OriginalFilename", L"Velmora.exe"},
    };
    for (const auto& [name, expected] : texts) {
        // The key repeats the pair checked above in hexadecimal: 0412 for the language and 04B0,
        // which is 1200, for the code page.
        const std::wstring key = std::wstring(L"\\StringFileInfo\\041204B0\\") + name;
        ASSERT_TRUE(VerQueryValueW(information.data(), key.c_str(), &value, &length)) << Utf8(name);
        EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(value)), expected) << Utf8(name);
    }
}

}  // namespace
