#include "converter_runner.h"

#include <windows.h>

#include <algorithm>

#include "ansi_code_page.h"
#include "converter_contract.h"
#include "converter_process.h"
#include "converter_text.h"
#include "scoped_handle.h"

namespace {

// Large enough that a converter printing a warning per packet of a damaged
// file never fills the pipe between two polls and stalls.
constexpr DWORD kPipeBufferSize = 1 << 20;
constexpr DWORD kPollPeriodMs = 500;
// One read per chunk, leaving room for a terminating zero in a 4096-byte buffer.
constexpr DWORD kMaxReadSize = 4095;

// Sets the busy cursor for the length of a run.
class BusyCursor {
public:
    explicit BusyCursor(ProgressDisplay& display) : display_(display) {
        display_.SetBusyCursor(true);
    }
    ~BusyCursor() { display_.SetBusyCursor(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    ProgressDisplay& display_;
};

// An anonymous pipe whose write end only is inherited by the converter. The
// read end closes first, then the write end.
struct OutputPipe {
    ScopedHandle write;
    ScopedHandle read;
};

OutputPipe CreateOutputPipe() {
    HANDLE read = nullptr, write = nullptr;
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    if (!CreatePipe(&read, &write, &inheritable, kPipeBufferSize)) {
        throw ConverterRunError(PipeNotCreatedMessage(GetLastError()));
    }
    OutputPipe pipe{ScopedHandle(write), ScopedHandle(read)};
    if (!SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0)) {
        throw ConverterRunError(PipeNotCreatedMessage(GetLastError()));
    }
    return pipe;
}

void Show(const ProgressUpdate& update, ProgressDisplay& display) {
    if (update.maximum) display.SetProgressMax(*update.maximum);
    if (update.position) display.SetProgressPosition(*update.position);
}

// Reads what the pipe holds now, and no more: a process that inherited the
// pipe from the converter and goes on writing cannot keep the run here.
void ReadWaitingText(HANDLE pipe, ConverterTextReader& reader, ProgressDisplay& display) {
    DWORD available = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return;
    char buffer[kMaxReadSize + 1];
    while (available > 0) {
        std::fill(std::begin(buffer), std::end(buffer), '\0');
        DWORD read = 0;
        if (!ReadFile(pipe, buffer, std::min(available, kMaxReadSize), &read, nullptr) || read == 0)
            return;
        available -= read;
        // The chunk is the text up to the first zero byte.
        Show(reader.ReadChunk(std::string_view(buffer)), display);
    }
}

}  // namespace

RunText RunWithProgress(const std::wstring& converterPath, const std::wstring& commandLine,
                        ProgressDisplay& display) {
    const AnsiCodePage codePage;
    const BusyCursor busy(display);
    const OutputPipe pipe = CreateOutputPipe();
    ConverterTextReader reader(codePage);

    const ConverterProcess converter(converterPath, commandLine, pipe.write.Get());
    const HANDLE process = converter.Handle();
    bool done = false;
    while (!done) {
        // Window input wakes the wait at once, so the window never stops answering.
        const DWORD wait = MsgWaitForMultipleObjectsEx(1, &process, kPollPeriodMs, QS_ALLINPUT,
                                                       MWMO_INPUTAVAILABLE);
        ReadWaitingText(pipe.read.Get(), reader, display);
        display.ProcessMessages();
        if (display.StopRequested()) throw RunStoppedError();
        done = wait != WAIT_TIMEOUT && wait != WAIT_OBJECT_0 + 1;
    }
    Show(reader.Finish(), display);

    const DWORD exitCode = converter.ExitCode();
    if (exitCode != 0)
        throw ConverterRunError(ConverterFailedMessage(exitCode, reader.FailureReason()));
    return reader.Summary();
}
