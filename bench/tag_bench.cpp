// The tag step per file: WriteMp3Tag into a fresh copy of a 3-minute MP3 as
// the converter leaves it (no ID3v2 tag), through the handle Velmora holds,
// from a WMA with a media player's text fields, once without a picture and
// once with a 100 KB cover (which TagLib keeps in the Metadata Library
// object). The copy is made before the clock starts; medians are quoted.
//
//   velmora_tag_bench <MP3> <WMA> <work folder>
//
// Paths are Windows paths. The two tagged WMAs and the MP3s are written into
// the work folder.

#include <windows.h>

#include <taglib/asffile.h>
#include <taglib/tfilestream.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "median.h"
#include "mp3_tag.h"
#include "scoped_handle.h"

namespace {

constexpr int kRuns = 21;

double Milliseconds(const LARGE_INTEGER& start, const LARGE_INTEGER& end) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

// A copy of the WMA tagged as a media player tags an album's song, with a
// cover of the given size (none for 0).
bool MakeWma(const std::wstring& source, const std::wstring& target, unsigned int coverBytes) {
    if (!CopyFileW(source.c_str(), target.c_str(), FALSE)) return false;
    TagLib::FileStream stream(target.c_str());
    TagLib::ASF::File wma(&stream);
    if (!wma.isValid()) return false;
    TagLib::ASF::Tag& tag = *wma.tag();
    const TagLib::String::Type utf8 = TagLib::String::UTF8;
    tag.setTitle(TagLib::String("세 번째 곡", utf8));
    tag.setArtist(TagLib::String("음악가", utf8));
    tag.setComment(TagLib::String("Recorded live", utf8));
    tag.setAttribute("WM/AlbumTitle", TagLib::ASF::Attribute(TagLib::String("앨범", utf8)));
    tag.setAttribute("WM/AlbumArtist", TagLib::ASF::Attribute(TagLib::String("음악가", utf8)));
    tag.setAttribute("WM/Year", TagLib::ASF::Attribute(TagLib::String("2004")));
    tag.setAttribute("WM/TrackNumber", TagLib::ASF::Attribute(3u));
    tag.setAttribute("WM/Genre", TagLib::ASF::Attribute(TagLib::String("가요", utf8)));
    tag.setAttribute("WM/SharedUserRating", TagLib::ASF::Attribute(75u));
    if (coverBytes > 0) {
        TagLib::ByteVector jpeg(coverBytes, '\x5A');
        jpeg[0] = '\xFF';
        jpeg[1] = '\xD8';
        TagLib::ASF::Picture picture;
        picture.setMimeType("image/jpeg");
        picture.setType(TagLib::ASF::Picture::FrontCover);
        picture.setPicture(jpeg);
        tag.setAttribute("WM/Picture", TagLib::ASF::Attribute(picture));
    }
    return wma.save();
}

// Milliseconds of each tag step, a fresh copy of the MP3 each time.
std::vector<double> TagSteps(const std::wstring& mp3, const std::wstring& wma,
                             const std::wstring& target) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        if (!CopyFileW(mp3.c_str(), target.c_str(), FALSE)) return {};
        ScopedHandle held(CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!held) return {};
        FolderCovers covers;
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        try {
            WriteMp3Tag(held.Get(), wma, {1, 1}, covers);
        } catch (const TagWriteError& error) {
            std::fprintf(stderr, "tag step failed: %s\n", error.what());
            return {};
        }
        QueryPerformanceCounter(&end);
        times.push_back(Milliseconds(start, end));
    }
    return times;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: velmora_tag_bench <MP3> <WMA> <work folder>\n");
        return 2;
    }
    const std::wstring mp3 = argv[1], wma = argv[2], work = argv[3];
    const std::wstring plain = work + L"\\plain.wma", covered = work + L"\\covered.wma";
    if (!MakeWma(wma, plain, 0) || !MakeWma(wma, covered, 100 * 1024)) {
        std::fprintf(stderr, "could not tag the WMAs\n");
        return 1;
    }
    const std::vector<double> withoutCover = TagSteps(mp3, plain, work + L"\\plain.mp3");
    const std::vector<double> withCover = TagSteps(mp3, covered, work + L"\\covered.mp3");
    if (withoutCover.empty() || withCover.empty()) return 1;

    WIN32_FILE_ATTRIBUTE_DATA facts = {};
    GetFileAttributesExW(mp3.c_str(), GetFileExInfoStandard, &facts);
    std::printf(
        "tag step per file, a 3-minute MP3 of %.1f MB (median of %d): %.1f ms without a "
        "cover, %.1f ms with a 100 KB cover\n",
        facts.nFileSizeLow / (1024.0 * 1024.0), kRuns, Median(withoutCover), Median(withCover));
    return 0;
}
