#pragma once

#include "t_control.h"

// A progress bar with a range of Min..Max (0..100 at first) and a position.
class TProgressBar : public TControl {
public:
    TProgressBar(ControlHost& host, const Bounds& bounds, bool smooth);

    int Min() const;
    int Max() const;
    int Position() const;
    void SetMax(int maximum);
    // The control shows a position outside the range at the nearer end.
    void SetPosition(int position);
};
