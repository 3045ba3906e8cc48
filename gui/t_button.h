#pragma once

#include <functional>

#include "t_control.h"

// A push button. OnClick is called with the button as sender.
class TButton : public TControl {
public:
    TButton(ControlHost& host, const Bounds& bounds, const wchar_t* caption);

    std::function<void(TControl& sender)> OnClick;

protected:
    void HandleCommand(WORD notification) override;
};
