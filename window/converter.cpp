#include "converter.h"

#include "dropped_files.h"
#include "form1_layout.h"
#include "natural_order.h"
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

// Takes no drops for a scope: files dropped during a run are not converted.
class NoDropsDuring {
public:
    explicit NoDropsDuring(TForm& form) : form_(form) { form_.SetAcceptsDroppedFiles(false); }
    ~NoDropsDuring() { form_.SetAcceptsDroppedFiles(true); }
    NoDropsDuring(const NoDropsDuring&) = delete;
    NoDropsDuring& operator=(const NoDropsDuring&) = delete;

private:
    TForm& form_;
};

}  // namespace

TForm1::TForm1(TApplication& application)
    : TForm(application, kForm1Layout),
      Button1(*this, kButton1Bounds, kButton1Caption),
      ProgressBar1(*this, kProgressBar1Bounds, kProgressBar1Smooth),
      taskbar_(Handle()) {
    OpenDialog1.DefaultExt = kOpenDialog1DefaultExt;
    OpenDialog1.Filter = kOpenDialog1Filter;
    OpenDialog1.AllowMultiSelect = true;
    Button1.OnClick = [this](TControl& sender) { Button1Click(sender); };
    OnDropFiles = [this](const std::vector<std::wstring>& paths) {
        if (running_) return;
        const DroppedFiles dropped = CollectDroppedFiles(paths);
        ConvertFiles(dropped.wmaFiles, dropped.leftOut);
    };
    SetAcceptsDroppedFiles(true);
}

void TForm1::Button1Click(TControl&) {
    if (!OpenDialog1.Execute(Handle())) return;
    ConvertFiles(InNaturalOrder(OpenDialog1.Files), 0);
}

void TForm1::ConvertFiles(const std::vector<std::wstring>& files, int leftOut) {
    BatchResult result;
    if (!files.empty()) {
        const DisabledDuring noSecondRun(Button1);
        const NoDropsDuring noDrops(*this);
        const FlagDuring running(running_);
        result = ConvertBatch(files, *this);
        SetCaption(kForm1Layout.caption);
        taskbar_.ClearProgress();
        taskbar_.FlashIfInBackground();
    }
    Report(result, leftOut, files.size() == 1 && leftOut == 0);
}

void TForm1::Report(const BatchResult& result, int leftOut, bool single) {
    if (result.stoppedByUser) return;
    if (!result.stopMessage.empty()) {
        Application().ShowException(result.stopMessage);
        return;
    }
    if (single) {
        // What the run of this one file says, as the default error handling
        // shows an error.
        const FileOutcome& file = result.files.front();
        if (file.kind == FileOutcome::Kind::Failed) {
            Application().ShowException(file.message);
        } else if (!file.message.empty()) {
            Application().ShowWarning(file.message);
        }
        return;
    }
    // A batch cut short by closing the window ends with the program.
    if (closeRequested_) return;
    const BatchReport report = MakeBatchReport(result.files, leftOut);
    if (report.icon == BatchReport::Icon::Error) {
        Application().ShowException(report.text);
    } else if (report.icon == BatchReport::Icon::Warning) {
        Application().ShowWarning(report.text);
    }
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TTaskbarButton::CreatedMessage()) {
        taskbar_.Attach();
        return 0;
    }
    return TForm::HandleMessage(message, wParam, lParam);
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

void TForm1::ShowFileNumber(int number, int count) {
    if (count > 1) {
        SetCaption(std::wstring(kForm1Layout.caption) + L" (" + std::to_wstring(number) + L"/" +
                   std::to_wstring(count) + L")");
    }
}

void TForm1::ShowBatchProgress(std::uint64_t done, std::uint64_t total, bool failed) {
    taskbar_.ShowProgress(done, total, failed);
}
