#pragma once

#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "control_host.h"
#include "layout.h"
#include "text_fonts.h"

class TApplication;

// A top-level window made from a stored layout and scaled from the layout's
// pixels per inch to the screen's, with the program's icon (the first icon
// group of its module; the system's when it has none) at the screen's sizes
// and the layout's frame. Owns its window handle; its controls
// (members of the derived class) sit on it and are known to it by the
// identifiers it gave them.
class TForm : public ControlHost {
public:
    // Raises Win32Error when the window cannot be made.
    TForm(TApplication& application, const FormLayout& layout);
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    HWND Handle() const { return handle_; }
    TApplication& Application() const { return application_; }
    // The font to draw a text of our own in: the layout's, or one that has
    // the text's glyphs (see TextFonts).
    HFONT FontFor(const wchar_t* text) override { return fonts_.For(text); }
    void Show(int showCommand);
    void SetCaption(const std::wstring& caption);

    // What the controls on the form need of it.
    HWND HostWindow() const override { return handle_; }
    HINSTANCE HostInstance() const override;
    int Scale(int layoutPixels) const override;
    int NextControlId() override { return nextControlId_++; }
    void AddControl(int id, HWND window, std::function<void(WORD notification)> onCommand) override;
    void RemoveControl(int id) override;

    // Files dropped on the form (from Explorer), as full paths. Drops are
    // taken only while SetAcceptsDroppedFiles(true) holds, also when the
    // program runs as administrator and Explorer does not.
    std::function<void(const std::vector<std::wstring>& paths)> OnDropFiles;
    void SetAcceptsDroppedFiles(bool accepts);

protected:
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Asked when the user closes the form; false keeps it open.
    virtual bool CloseQuery() { return true; }

private:
    struct Control {
        HWND window;
        std::function<void(WORD)> onCommand;
    };

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    void TakeDroppedFiles(HDROP drop);

    TApplication& application_;
    int screenPixelsPerInch_;
    const FormLayout layout_;
    TextFonts fonts_;
    std::map<int, Control> controls_;
    bool acceptsDroppedFiles_ = false;
    HWND handle_ = nullptr;
    int nextControlId_ = 100;  // clear of IDOK, IDCANCEL and the other dialog commands
};
