#include "converter.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "drop_inputs.h"
#include "dropped_files.h"
#include "form1_layout.h"
#include "input_files.h"
#include "long_path.h"
#include "natural_order.h"
#include "batch_messages.h"
#include "shown_names.h"
#include "t_application.h"
#include "t_report_window.h"
#include "t_task_dialog.h"
#include "text_encoding.h"

namespace {

constexpr char kStopQuestion[] =
    "변환을 멈추고 Velmora를 종료할까요?\n지금 만들고 있는 MP3는 지워지고, WMA 파일과 기존 MP3는 "
    "그대로 남습니다.";

// Posted to the window before it shows, so that it comes once it is shown:
// convert the paths the program was given.
constexpr UINT kConvertPathsWhenShown = WM_APP + 1;

// Does something for the length of a scope and undoes it on every way out.
class During {
public:
    During(const std::function<void()>& begin, std::function<void()> end) : end_(std::move(end)) {
        begin();
    }
    ~During() { end_(); }
    During(const During&) = delete;
    During& operator=(const During&) = delete;

private:
    std::function<void()> end_;
};

// The batch's inputs of files picked in the dialog: each file with how the
// report names it.
std::vector<BatchInput> BatchInputsOf(const std::vector<FilePath>& files,
                                      const std::wstring& shownNamesBase) {
    std::vector<BatchInput> inputs;
    for (const FilePath& file : files)
        inputs.push_back({file, ShownName(file.Shown(), shownNamesBase), false, {}});
    return inputs;
}

// The paths given, made whole, as the user knows them.
std::vector<std::wstring> ShownPaths(const std::vector<FilePath>& paths) {
    std::vector<std::wstring> shown;
    for (const FilePath& path : paths) shown.push_back(path.Shown());
    return shown;
}

std::vector<FilePath> PathsGiven(const std::vector<std::wstring>& paths) {
    std::vector<FilePath> given;
    for (const std::wstring& path : paths) given.push_back(PathGiven(path));
    return given;
}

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
    // The form takes no drops while a run is in progress (see BeginRun).
    OnDropFiles = [this](const std::vector<std::wstring>& paths) { ConvertGivenPaths(paths); };
    SetAcceptsDroppedFiles(true);
}

void TForm1::ConvertWhenShown(std::vector<std::wstring> paths) {
    if (paths.empty()) return;
    pathsWhenShown_ = std::move(paths);
    PostMessageW(Handle(), kConvertPathsWhenShown, 0, 0);
}

void TForm1::ConvertGivenPaths(const std::vector<std::wstring>& paths) {
    const DroppedFiles dropped = CollectDroppedFiles(paths);
    // A file found in a dropped folder whose MP3 is already what it would
    // become is left alone; one dropped or picked by itself is always
    // converted.
    std::vector<BatchInput> inputs = BatchInputsOfDrop(dropped);
    const bool singleFolder =
        paths.size() == 1 && !inputs.empty() &&
        std::all_of(inputs.begin(), inputs.end(),
                    [](const BatchInput& input) { return input.foundInFolder; });
    const std::wstring base = ShownNamesBase(ShownPaths(PathsGiven(paths)), singleFolder);
    for (BatchInput& input : inputs) input.shownName = ShownName(input.path.Shown(), base);
    ConvertFiles(inputs, dropped.leftOut, {dropped.folders, UniqueInputs(dropped.playlists)});
}

void TForm1::Button1Click(TControl&) {
    if (!OpenDialog1.Execute(Handle())) return;
    const std::vector<FilePath> files = UniqueInputs(PathsGiven(InNaturalOrder(OpenDialog1.Files)));
    ConvertFiles(BatchInputsOf(files, ShownNamesBase(ShownPaths(files), false)), {});
}

void TForm1::ConvertFiles(const std::vector<BatchInput>& inputs, const LeftOutOfDrop& leftOut,
                          const BatchDrop& drop) {
    BatchResult result;
    const bool alone =
        inputs.size() == 1 && !inputs.front().foundInFolder && drop.playlists.empty();
    // A drop without a WMA still has its folders swept and its playlists
    // followed.
    if (!inputs.empty() || !drop.listedFolders.empty() || !drop.playlists.empty()) {
        const During run([this] { BeginRun(); }, [this] { EndRun(); });
        result = alone ? RunWithProgress(inputs.front().path, *this)
                       : ConvertBatch(inputs, *this, ConverterSlots::OfThisMachine(), drop);
        SetCaption(kForm1Layout.caption);
        taskbar_.ClearProgress();
        if (!inputs.empty()) taskbar_.FlashIfInBackground();
    }
    Report(result, leftOut, alone && leftOut.Nothing());
}

BatchDisplay::ReplaceAnswer TForm1::AskToReplaceUsersMp3s(
    const std::vector<std::wstring>& mp3Names) {
    TTaskDialog question;
    question.Caption = Application().Title();
    question.Instruction = Utf8ToWide(ReplaceQuestionTitle(mp3Names.size()));
    question.Text = Utf8ToWide(ReplaceQuestionText(mp3Names));
    question.Buttons = {Utf8ToWide(kReplaceButton), Utf8ToWide(kSkipButton),
                        Utf8ToWide(kCancelButton)};
    question.DefaultButton = 1;
    // The window waits for the answer with the arrow, not the busy cursor.
    SetBusyCursor(false);
    switch (question.Execute(Handle())) {
        case 0:
            return ReplaceAnswer::Replace;
        case 1:
            return ReplaceAnswer::Skip;
        default:
            return ReplaceAnswer::Cancel;
    }
}

void TForm1::BeginRun() {
    running_ = true;
    // Every drop and pick starts from an empty bar, not where the last ended.
    ProgressBar1.SetPosition(0);
    Button1.SetEnabled(false);
    SetAcceptsDroppedFiles(false);
}

void TForm1::EndRun() {
    running_ = false;
    SetAcceptsDroppedFiles(true);
    Button1.SetEnabled(true);
    if (GetActiveWindow() == Handle()) Button1.SetFocus();
}

void TForm1::Report(const BatchResult& result, const LeftOutOfDrop& leftOut, bool single) {
    if (result.stoppedByUser) return;
    if (!result.stopMessage.empty()) {
        Application().ShowException(result.stopMessage);
        return;
    }
    if (single && !result.files.empty()) {
        // What the run of this one file says, as the default error handling
        // shows an error.
        const FileOutcome& file = result.files.front();
        const auto withNotice = [&file](std::string text) {
            if (!file.notice.empty()) text += (text.empty() ? "" : "\n") + file.notice;
            return text;
        };
        if (file.kind == FileOutcome::Kind::Failed) {
            Application().ShowException(withNotice(file.message));
        } else if (!file.message.empty()) {
            Application().ShowWarning(withNotice(file.message));
        } else if (!file.notice.empty()) {
            Application().ShowInformation(file.notice);
        }
        return;
    }
    // Also after the window was closed during the batch: the files that
    // ended meanwhile are told of before the program ends.
    ShowReport(MakeBatchReport(result.files, leftOut, result.notices, result.playlists));
}

// A short report in a message box; one a message box cannot hold, every
// file of it named, in a window of its own.
void TForm1::ShowReport(const BatchReport& report) {
    if (report.icon == BatchReport::Icon::None) return;
    if (!report.fitsMessageBox) {
        const TReportIcon icon = report.icon == BatchReport::Icon::Error ? TReportIcon::Error
                                 : report.icon == BatchReport::Icon::Warning
                                     ? TReportIcon::Warning
                                     : TReportIcon::Information;
        const auto programIcon =
            reinterpret_cast<HICON>(SendMessageW(Handle(), WM_GETICON, ICON_SMALL, 0));
        ShowReportWindow(Handle(), Application().Title(), icon, report.summary, report.lines,
                         programIcon);
        return;
    }
    switch (report.icon) {
        case BatchReport::Icon::Error:
            Application().ShowException(report.Text());
            break;
        case BatchReport::Icon::Warning:
            Application().ShowWarning(report.Text());
            break;
        case BatchReport::Icon::Information:
            Application().ShowInformation(report.Text());
            break;
        case BatchReport::Icon::None:
            break;
    }
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TTaskbarButton::CreatedMessage()) {
        taskbar_.Attach();
        return 0;
    }
    if (message == kConvertPathsWhenShown) {
        // The controls are drawn before a walk through large folders holds
        // the window's thread.
        RedrawWindow(Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        ConvertGivenPaths(std::exchange(pathsWhenShown_, {}));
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
        const During asking([this] { asking_ = true; }, [this] { asking_ = false; });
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

void TForm1::ShowFinishedFiles(int finished, int count, const std::string& timeLeft) {
    std::wstring counted = std::to_wstring(finished) + L"/" + std::to_wstring(count);
    if (!timeLeft.empty()) counted += L", " + Utf8ToWide(timeLeft) + L" 남음";
    SetCaption(std::wstring(kForm1Layout.caption) + L" (" + counted + L")");
}

void TForm1::ShowBatchProgress(std::uint64_t done, std::uint64_t total, bool failed) {
    taskbar_.ShowProgress(done, total, failed);
}
