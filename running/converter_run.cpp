#include "converter_run.h"

#include <algorithm>

#include "converter_contract.h"
#include "failure_reasons.h"

namespace {

// Large enough that a converter printing a warning per packet of a damaged
// file never fills the pipe between two polls and stalls.
constexpr DWORD kPipeBufferSize = 1 << 20;
// One read per chunk, leaving room for a terminating zero in a 4096-byte buffer.
constexpr DWORD kMaxReadSize = 4095;

// An anonymous pipe, neither end inheritable: the converter inherits its
// write end only while it is being started (ConverterProcess), so that no
// other converter running beside it gets a copy.
struct OutputPipe {
    ScopedHandle write;
    ScopedHandle read;
};

OutputPipe CreateOutputPipe() {
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, nullptr, kPipeBufferSize)) {
        throw ConverterRunError(PipeNotCreatedMessage(GetLastError()));
    }
    return {ScopedHandle(write), ScopedHandle(read)};
}

}  // namespace

ProgressUpdate Merged(ProgressUpdate earlier, const ProgressUpdate& later) {
    if (later.maximum) earlier.maximum = later.maximum;
    if (later.position) earlier.position = later.position;
    return earlier;
}

ConverterRun::ConverterRun(const std::wstring& converterPath, const std::wstring& commandLine)
    : reader_(codePage_),
      // The pipe is made first: the converter inherits its write end.
      converter_([&]() -> ConverterProcess {
          OutputPipe pipe = CreateOutputPipe();
          pipeWrite_ = std::move(pipe.write);
          pipeRead_ = std::move(pipe.read);
          return ConverterProcess(converterPath, commandLine, pipeWrite_.Get());
      }()) {}

bool ConverterRun::HasEnded() const {
    return WaitForSingleObject(converter_.Handle(), 0) != WAIT_TIMEOUT;
}

ProgressUpdate ConverterRun::ReadWaitingText() {
    ProgressUpdate update;
    DWORD available = 0;
    if (!PeekNamedPipe(pipeRead_.Get(), nullptr, 0, nullptr, &available, nullptr)) return update;
    char buffer[kMaxReadSize + 1];
    while (available > 0) {
        std::fill(std::begin(buffer), std::end(buffer), '\0');
        DWORD read = 0;
        if (!ReadFile(pipeRead_.Get(), buffer, std::min(available, kMaxReadSize), &read, nullptr) ||
            read == 0)
            break;
        available -= read;
        // The chunk is the text up to the first zero byte.
        update = Merged(update, reader_.ReadChunk(std::string_view(buffer)));
    }
    return update;
}

ProgressUpdate ConverterRun::Finish() {
    const ProgressUpdate rest = ReadWaitingText();
    return Merged(rest, reader_.Finish());
}

RunText ConverterRun::Result(const ConverterPaths& paths) const {
    const DWORD exitCode = converter_.ExitCode();
    if (exitCode != 0) throw ConverterRunError(FailedRunMessage(exitCode, reader_, paths));
    return reader_.Summary();
}

Wakeup WaitForConverters(const std::vector<HANDLE>& processes, DWORD timeoutMs,
                         const std::vector<HANDLE>& others) {
    std::vector<HANDLE> handles(processes.begin(),
                                processes.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                        processes.size(), kMaxWaitedConverters)));
    const DWORD converters = static_cast<DWORD>(handles.size());
    for (size_t i = 0; i < others.size() && i < kMaxOtherWaits; ++i) handles.push_back(others[i]);
    const DWORD count = static_cast<DWORD>(handles.size());
    // Window input wakes the wait at once, so the window never stops answering.
    const DWORD wait = MsgWaitForMultipleObjectsEx(count, handles.data(), timeoutMs, QS_ALLINPUT,
                                                   MWMO_INPUTAVAILABLE);
    if (wait == WAIT_TIMEOUT) return {Wakeup::Reason::Timeout};
    if (wait == WAIT_OBJECT_0 + count) return {Wakeup::Reason::WindowInput};
    if (wait < WAIT_OBJECT_0 + converters)
        return {Wakeup::Reason::ConverterEnded, wait - WAIT_OBJECT_0};
    if (wait < WAIT_OBJECT_0 + count) return {Wakeup::Reason::Signalled};
    // The wait itself failed: as after a poll period, every converter is looked at.
    return {Wakeup::Reason::Timeout};
}
