#include "converter.h"

#include "converter_runner.h"
#include "file_conversion.h"
#include "form1_layout.h"
#include "t_application.h"

namespace {

constexpr char kStopQuestion[] = "변환을 멈추고 끝낼까요? 변환 중인 파일은 지워집니다";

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

// Sets a flag for a scope.
class FlagDuring {
public:
    explicit FlagDuring(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagDuring() { flag_ = false; }
    FlagDuring(const FlagDuring&) = delete;
    FlagDuring& operator=(const FlagDuring&) = delete;

private:
    bool& flag_;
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
    ConvertOne(OpenDialog1.FileName);
}

void TForm1::ConvertOne(const std::wstring& inputPath) {
    const DisabledDuring noSecondRun(Button1);
    const FlagDuring running(running_);
    try {
        const FileResult result = ConvertFile(inputPath, *this);
        if (!result.warning.empty()) Application().ShowWarning(result.warning);
    } catch (const RunStoppedError&) {
        // The user asked for it; the program is ending.
    }
}

bool TForm1::CloseQuery() {
    if (!running_) return true;
    if (!closeRequested_) {
        closeRequested_ = true;
        return true;
    }
    if (!asking_ && !stopRequested_) {
        const FlagDuring asking(asking_);
        stopRequested_ = Application().Ask(kStopQuestion);
    }
    return false;
}

void TForm1::SetProgressMax(int maximum) { ProgressBar1.SetMax(maximum); }

void TForm1::SetProgressPosition(int position) { ProgressBar1.SetPosition(position); }

void TForm1::ProcessMessages() { Application().ProcessMessages(); }

void TForm1::SetBusyCursor(bool busy) {
    Application().Screen().SetCursor(busy ? TCursor::crHourGlass : TCursor::crDefault);
}
