#pragma once

#include <windows.h>

// Where a form or control sits, in pixels at the layout's pixels per inch.
struct Bounds {
    int left;
    int top;
    int width;
    int height;
};

// How a form's frame behaves.
enum class FormBorderStyle {
    Sizeable,  // a sizing border and a maximise box
    // A fixed frame without either: for a layout whose controls keep their
    // places, which a larger window would leave in its top-left corner.
    Single,
};

// A form's stored settings.
struct FormLayout {
    const wchar_t* caption;
    Bounds bounds;  // outer size; left and top on the screen
    int color;      // a system colour index, such as COLOR_BTNFACE
    const wchar_t* fontName;
    int fontHeight;   // negative: character height, as in LOGFONT
    int textCharset;  // the script of the form's own text, such as HANGUL_CHARSET
    // Faces known to draw that script, tried when the layout's font cannot.
    const wchar_t* textFaces[3];
    int pixelsPerInch;  // what the layout was made at
    FormBorderStyle borderStyle = FormBorderStyle::Sizeable;
};

// A window of the program laid out at 96 pixels per inch in the program's one
// font (8-point MS Sans Serif, its Korean text in the faces Windows has for
// Hangul) on the dialog colour.
constexpr FormLayout ProgramWindowLayout(const wchar_t* caption, Bounds bounds,
                                         FormBorderStyle borderStyle) {
    return {caption,
            bounds,
            COLOR_BTNFACE,
            L"MS Sans Serif",
            -11,  // 8 points at 96 pixels per inch
            HANGUL_CHARSET,
            {L"Malgun Gothic", L"Gulim", L"Dotum"},
            96,
            borderStyle};
}
