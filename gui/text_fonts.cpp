/*
 * Picks a font able to draw a given text, creating fallbacks only when needed and keeping those
 * that proved useful. The returned handles belong to the object, so callers must not delete them
 * or use them after it is gone.
 */
#include "text_fonts.h"

#include <algorithm>
#include <string>

#include "font_coverage.h"

TextFonts::TextFonts(const FormLayout& layout, int pixelHeight)
    : face_(layout.fontName), pixelHeight_(pixelHeight), textCharset_(layout.textCharset) {
    // Only pointers are copied, so the face names must outlive this object.
    std::copy(std::begin(layout.textFaces), std::end(layout.textFaces), textFaces_);
    font_ = Create(face_, DEFAULT_CHARSET);
}

ScopedFont TextFonts::Create(const wchar_t* face, int charset) const {
    return ScopedFont(CreateFontW(pixelHeight_, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                  static_cast<BYTE>(charset), OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                  face));
}

HFONT TextFonts::For(const wchar_t* text) {
    if (FontCovers(font_.Get(), text)) return font_.Get();
    // Fallbacks found for earlier texts are tried before a new font is created.
    for (const ScopedFont& font : textFonts_) {
        if (FontCovers(font.Get(), text)) return font.Get();
    }
    // Keeps the font only if it covers the text; on success the caller finds it at the back of
    // textFonts_.
    const auto tryFace = [&](const wchar_t* face) {
        ScopedFont font = Create(face, textCharset_);
        if (!FontCovers(font.Get(), text)) return false;
        textFonts_.push_back(std::move(font));
        return true;
    };
    if (tryFace(face_)) return textFonts_.back().Get();
    // Unused places in the array are null.
    for (const wchar_t* face : textFaces_) {
        if (face != nullptr && tryFace(face)) return textFonts_.back().Get();
    }
    // Listing the installed faces takes a while; only when the known ones fail.
    for (const std::wstring& face : InstalledFaces(textCharset_)) {
        if (tryFace(face.c_str())) return textFonts_.back().Get();
    }
    // No installed font draws the text: the layout's own shows what it can.
    return font_.Get();
}
