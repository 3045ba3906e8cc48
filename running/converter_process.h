#pragma once

#include <windows.h>

#include <string>

#include "scoped_handle.h"

// One run of the converter: started hidden, its standard output and standard
// error on the given pipe end, inside a job that kills it (and anything it
// started) should this program end first. A converter still running when this
// object goes is stopped and waited for, so that nothing goes on writing the
// output after the run is over.
class ConverterProcess {
public:
    // Raises ConverterRunError when the process cannot be created or started.
    ConverterProcess(const std::wstring& converterPath, const std::wstring& commandLine,
                     HANDLE output);
    ~ConverterProcess();

    ConverterProcess(const ConverterProcess&) = delete;
    ConverterProcess& operator=(const ConverterProcess&) = delete;

    HANDLE Handle() const { return process_.Get(); }
    // Once the process has ended. Raises ConverterRunError when the system
    // will not say how it ended.
    DWORD ExitCode() const;

private:
    // Declared so that the process handle closes first, then the thread's,
    // then the job.
    ScopedHandle job_;
    ScopedHandle thread_;
    ScopedHandle process_;
};

// The exit code of an ended process; ConverterRunError, with the system's
// reason, when the system will not give it (the run is then no success).
DWORD ExitCodeOf(HANDLE process);

// Lets a process created suspended run. When the system refuses, the process,
// which would otherwise wait forever, is ended, and ConverterRunError raised.
void ResumeOrEnd(HANDLE process, HANDLE thread);
