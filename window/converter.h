#pragma once

// The main window: an Open button that converts the chosen files, a bar that
// follows the conversion (one file's, or the whole batch's), and files
// dropped on the window, or given to the program, converted too.

#include <cstdint>
#include <string>
#include <vector>

#include "batch_conversion.h"
#include "t_button.h"
#include "t_form.h"
#include "t_open_dialog.h"
#include "t_progress_bar.h"
#include "t_taskbar_button.h"

class TForm1 : public TForm, private BatchDisplay {
public:
    explicit TForm1(TApplication& application);

    TButton Button1;
    TProgressBar ProgressBar1;
    TOpenDialog OpenDialog1;

    // The Open command: ask for files, then convert them with the bar following.
    void Button1Click(TControl& sender);

    // Converts the paths given to the program once the window shows, as if
    // they had been dropped on it right after it appeared. Nothing for none.
    void ConvertWhenShown(std::vector<std::wstring> paths);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Closing during a run ends the program once the file being converted is
    // done; closing again offers to stop it.
    bool CloseQuery() override;

private:
    // What a drop does: the WMAs the paths give, each once, then the report.
    void ConvertGivenPaths(const std::vector<std::wstring>& paths);
    // Converts the files, several at once. leftOut: what a drop gave that
    // was not taken. One file alone tells what a run of it says; several get
    // one report at the end.
    // drop: see ConvertBatch.
    void ConvertFiles(const std::vector<BatchInput>& inputs, const LeftOutOfDrop& leftOut,
                      const BatchDrop& drop = {});
    void BeginRun();
    void EndRun();
    void Report(const BatchResult& result, const LeftOutOfDrop& leftOut, bool single);
    void ShowReport(const BatchReport& report);

    void SetProgressMax(int maximum) override;
    void SetProgressPosition(int position) override;
    void ProcessMessages() override;
    void SetBusyCursor(bool busy) override;
    bool StopRequested() const override { return stopRequested_; }
    void ShowFinishedFiles(int finished, int count, const std::string& timeLeft) override;
    void ShowBatchProgress(std::uint64_t done, std::uint64_t total, bool failed) override;
    bool NoFurtherFile() const override { return closeRequested_; }
    ReplaceAnswer AskToReplaceUsersMp3s(const std::vector<std::wstring>& mp3Names) override;

    TTaskbarButton taskbar_;
    bool running_ = false;
    bool closeRequested_ = false;
    bool asking_ = false;
    bool stopRequested_ = false;
    std::vector<std::wstring> pathsWhenShown_;
};
