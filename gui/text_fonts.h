#pragma once

#include <windows.h>

#include <vector>

#include "gdi_objects.h"
#include "layout.h"

// The fonts a window draws its own text in: the layout's face at its height
// on this screen, unless that face lacks glyphs for a text (MS Sans Serif has
// no Hangul on a Western system); then the first that has them of the
// layout's face in the text's script, the layout's faces for that script,
// and every installed face of it. The fonts live as long as this object.
class TextFonts {
public:
    // pixelHeight: the layout's font height scaled to the screen (negative:
    // character height, as in LOGFONT).
    TextFonts(const FormLayout& layout, int pixelHeight);
    TextFonts(const TextFonts&) = delete;
    TextFonts& operator=(const TextFonts&) = delete;

    HFONT For(const wchar_t* text);

private:
    ScopedFont Create(const wchar_t* face, int charset) const;

    const wchar_t* face_;
    int pixelHeight_;
    int textCharset_;
    const wchar_t* textFaces_[3];
    ScopedFont font_;
    std::vector<ScopedFont> textFonts_;
};
