#pragma once

// The main window: an Open button that converts the chosen file, and a bar
// that follows the conversion.

#include <string>
#include <vector>

#include "progress_display.h"
#include "t_button.h"
#include "t_form.h"
#include "t_open_dialog.h"
#include "t_progress_bar.h"

class TForm1 : public TForm, private ProgressDisplay {
public:
    explicit TForm1(TApplication& application);

    TButton Button1;
    TProgressBar ProgressBar1;
    TOpenDialog OpenDialog1;

    // The Open command: ask for a file, then convert it with the bar following.
    void Button1Click(TControl& sender);

protected:
    // Closing during a run ends the program once the run is over; closing
    // again offers to stop the run.
    bool CloseQuery() override;

private:
    void ConvertOne(const std::wstring& inputPath);

    void SetProgressMax(int maximum) override;
    void SetProgressPosition(int position) override;
    void ProcessMessages() override;
    void SetBusyCursor(bool busy) override;
    bool StopRequested() const override { return stopRequested_; }

    bool running_ = false;
    bool closeRequested_ = false;
    bool asking_ = false;
    bool stopRequested_ = false;
};
