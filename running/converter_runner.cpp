#include "converter_runner.h"

#include "converter_run.h"

namespace {

void Show(const ProgressUpdate& update, ProgressDisplay& display) {
    if (update.maximum) display.SetProgressMax(*update.maximum);
    if (update.position) display.SetProgressPosition(*update.position);
}

}  // namespace

RunText RunWithProgress(const std::wstring& converterPath, const std::wstring& commandLine,
                        ProgressDisplay& display) {
    const BusyCursor busy(display);
    ConverterRun run(converterPath, commandLine);
    for (;;) {
        WaitForConverters({run.Process()}, kPollPeriodMs);
        // Looked at before the pipe is read, so that the read takes everything
        // an ended converter wrote.
        const bool ended = run.HasEnded();
        Show(run.ReadWaitingText(), display);
        display.ProcessMessages();
        if (display.StopRequested()) throw RunStoppedError();
        if (ended) break;
    }
    Show(run.Finish(), display);
    return run.Result();
}
