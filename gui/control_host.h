#pragma once

#include <windows.h>

#include <functional>

// What a control needs of the window it sits on: the window itself, its scale
// and fonts, and identifiers under which the window passes the control its
// notifications.
class ControlHost {
public:
    virtual HWND HostWindow() const = 0;
    virtual HINSTANCE HostInstance() const = 0;
    // A length of the layout in pixels of the screen.
    virtual int Scale(int layoutPixels) const = 0;
    // A font that has glyphs for the text.
    virtual HFONT FontFor(const wchar_t* text) = 0;

    // Control identifiers: the host hands one out, the control is created
    // with it and added; only added controls get their notifications.
    virtual int NextControlId() = 0;
    virtual void AddControl(int id, HWND window,
                            std::function<void(WORD notification)> onCommand) = 0;
    virtual void RemoveControl(int id) = 0;

protected:
    ~ControlHost() = default;
};
