#pragma once

#include <windows.h>

#include "gdi_objects.h"
#include "layout.h"

class TApplication;
class TControl;

// A top-level window made from a stored layout and scaled from the layout's
// pixels per inch to the screen's. Owns its window handle, and its controls
// (members of the derived class) sit on it.
class TForm {
public:
    TForm(TApplication& application, const FormLayout& layout);
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    HWND Handle() const { return handle_; }
    TApplication& Application() const { return application_; }
    // The font to draw a text of our own in: the form's, unless it lacks
    // glyphs for the text (MS Sans Serif has no Hangul on a Western system);
    // then the same face asked for in the text's script, so that the font
    // mapper picks one that has them.
    HFONT FontFor(const wchar_t* text);
    void Show(int showCommand);

    // A length of the layout in pixels of the screen.
    int Scale(int layoutPixels) const;
    // An identifier for the next control created on the form.
    int NextControlId() { return nextControlId_++; }

protected:
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    ScopedFont CreateLayoutFont(int charset) const;

    TApplication& application_;
    int screenPixelsPerInch_;
    const FormLayout layout_;
    ScopedFont font_;
    ScopedFont textFont_;
    HWND handle_ = nullptr;
    int nextControlId_ = 100;  // clear of IDOK, IDCANCEL and the other dialog commands
};
