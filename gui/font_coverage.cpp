/*
 * Asks GDI, through a short-lived screen context, which characters a font has glyphs for and which
 * faces serve a script.
 */
#include "font_coverage.h"

#include <algorithm>

#include "gdi_objects.h"

namespace {

// Called for each font found. A face can come up more than once, so only its first appearance is
// kept; returning 1 keeps the enumeration going.
int CALLBACK AddFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM context) {
    auto* faces = reinterpret_cast<std::vector<std::wstring>*>(context);
    const std::wstring face = font->lfFaceName;
    if (!face.empty() && face[0] != L'@' &&
        std::find(faces->begin(), faces->end(), face) == faces->end()) {
        faces->push_back(face);
    }
    return 1;
}

}  // namespace

bool FontCovers(HFONT font, const wchar_t* text) {
    const int length = lstrlenW(text);
    if (font == nullptr) return false;
    if (length == 0) return true;
    std::vector<WORD> glyphs(static_cast<size_t>(length));
    const ScreenDC screen;
    const HGDIOBJ previous = SelectObject(screen.Get(), font);
    const DWORD found =
        GetGlyphIndicesW(screen.Get(), text, length, glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    // The caller's font must not stay selected in the context when that is released.
    SelectObject(screen.Get(), previous);
    // A character without a glyph is marked 0xFFFF, so a single one fails the whole text.
    return found != GDI_ERROR && std::find(glyphs.begin(), glyphs.end(), 0xFFFF) == glyphs.end();
}

std::vector<std::wstring> InstalledFaces(int charset) {
    std::vector<std::wstring> faces;
    LOGFONTW wanted = {};
    wanted.lfCharSet = static_cast<BYTE>(charset);
    const ScreenDC screen;
    EnumFontFamiliesExW(screen.Get(), &wanted, AddFace, reinterpret_cast<LPARAM>(&faces), 0);
    return faces;
}
