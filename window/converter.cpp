#include "converter.h"

#include "ansi_code_page.h"
#include "conversion_request.h"
#include "converter_runner.h"
#include "form1_layout.h"
#include "t_application.h"

namespace {

// Keeps a control disabled for a scope, so that Open cannot start a second
// run while messages are handled during the first.
class DisabledDuring {
public:
    explicit DisabledDuring(TControl& control) : control_(control) { control_.SetEnabled(false); }
    ~DisabledDuring() {
        control_.SetEnabled(true);
        if (GetActiveWindow() == GetParent(control_.Handle())) control_.SetFocus();
    }
    DisabledDuring(const DisabledDuring&) = delete;
    DisabledDuring& operator=(const DisabledDuring&) = delete;

private:
    TControl& control_;
};

}  // namespace

TForm1::TForm1(TApplication& application)
    : TForm(application, kForm1Layout),
      Button1(*this, kButton1Bounds, kButton1Caption),
      ProgressBar1(*this, kProgressBar1Bounds, kProgressBar1Smooth) {
    OpenDialog1.DefaultExt = kOpenDialog1DefaultExt;
    OpenDialog1.Filter = kOpenDialog1Filter;
    Button1.OnClick = [this](TControl& sender) { Button1Click(sender); };
}

void TForm1::Button1Click(TControl&) {
    if (!OpenDialog1.Execute(Handle())) return;
    const DisabledDuring noSecondRun(Button1);
    const std::string& inputPath = OpenDialog1.FileName;
    const std::string outputPath = MakeOutputFileName(inputPath, AnsiCodePage());
    RunWithProgress(MakeConverterCommand(inputPath, outputPath));
}

void TForm1::RunWithProgress(const std::string& commandLine) {
    ::RunWithProgress(commandLine, *this);
}

void TForm1::SetProgressMax(int maximum) { ProgressBar1.SetMax(maximum); }

void TForm1::SetProgressPosition(int position) { ProgressBar1.SetPosition(position); }

void TForm1::ProcessMessages() { Application().ProcessMessages(); }

void TForm1::SetBusyCursor(bool busy) {
    Application().Screen().SetCursor(busy ? TCursor::crHourGlass : TCursor::crDefault);
}
