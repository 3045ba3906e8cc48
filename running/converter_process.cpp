#include "converter_process.h"

#include <vector>

#include "converter_contract.h"
#include "win32_error.h"

namespace {

constexpr UINT kStoppedExitCode = 1;
constexpr DWORD kStopWaitMs = 5000;

ScopedHandle CreateKillOnCloseJob() {
    ScopedHandle job(CreateJobObjectW(nullptr, nullptr));
    if (job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits,
                                sizeof limits);
    }
    return job;
}

// Makes a handle inheritable for the length of a scope, for the process
// created meanwhile, which is told to inherit that handle alone
// (InheritedHandleList): other threads may be starting converters at the same
// moment, each with its own handle made inheritable.
class InheritableDuring {
public:
    explicit InheritableDuring(HANDLE handle) : handle_(handle) {
        if (!SetHandleInformation(handle_, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT))
            throw ConverterRunError(ConverterNotStartedMessage(GetLastError()));
    }
    ~InheritableDuring() { SetHandleInformation(handle_, HANDLE_FLAG_INHERIT, 0); }
    InheritableDuring(const InheritableDuring&) = delete;
    InheritableDuring& operator=(const InheritableDuring&) = delete;

private:
    HANDLE handle_;
};

// The attribute of a process to be created that it inherits the one handle
// and no other inheritable handle of this process.
class InheritedHandleList {
public:
    explicit InheritedHandleList(HANDLE handle) : handle_(handle) {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
        if (!InitializeProcThreadAttributeList(list_, 1, 0, &size))
            throw ConverterRunError(ConverterNotStartedMessage(GetLastError()));
        if (!UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &handle_,
                                       sizeof handle_, nullptr, nullptr)) {
            const DWORD error = GetLastError();
            DeleteProcThreadAttributeList(list_);
            throw ConverterRunError(ConverterNotStartedMessage(error));
        }
    }
    ~InheritedHandleList() { DeleteProcThreadAttributeList(list_); }
    InheritedHandleList(const InheritedHandleList&) = delete;
    InheritedHandleList& operator=(const InheritedHandleList&) = delete;

    LPPROC_THREAD_ATTRIBUTE_LIST Get() const { return list_; }

private:
    // The attribute list keeps the handle's address: it stays here.
    HANDLE handle_;
    std::vector<unsigned char> storage_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

void End(HANDLE process) {
    TerminateProcess(process, kStoppedExitCode);
    WaitForSingleObject(process, kStopWaitMs);
}

}  // namespace

void ResumeOrEnd(HANDLE process, HANDLE thread) {
    if (ResumeThread(thread) != static_cast<DWORD>(-1)) return;
    const DWORD error = GetLastError();
    End(process);
    throw ConverterRunError(ConverterNotStartedMessage(error));
}

ConverterProcess::ConverterProcess(const std::wstring& converterPath,
                                   const std::wstring& commandLine, HANDLE output) {
    const InheritedHandleList inheritedOnly(output);
    STARTUPINFOEXW startup = {};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.StartupInfo.wShowWindow = SW_HIDE;
    startup.StartupInfo.hStdOutput = output;
    startup.StartupInfo.hStdError = output;
    startup.lpAttributeList = inheritedOnly.Get();

    // CreateProcessW may write into the command line, so it gets a copy.
    std::wstring commandBuffer = commandLine;

    // Started suspended so that it is in the job before it can start anything.
    PROCESS_INFORMATION info = {};
    {
        const InheritableDuring inherited(output);
        if (!CreateProcessW(converterPath.c_str(), commandBuffer.data(), nullptr, nullptr, TRUE,
                            NORMAL_PRIORITY_CLASS | CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT,
                            nullptr, nullptr, &startup.StartupInfo, &info)) {
            throw ConverterRunError(ConverterNotStartedMessage(GetLastError()));
        }
    }
    process_ = ScopedHandle(info.hProcess);
    thread_ = ScopedHandle(info.hThread);

    // The job is a safety net: a system that refuses it still converts.
    job_ = CreateKillOnCloseJob();
    if (job_) AssignProcessToJobObject(job_.Get(), process_.Get());
    ResumeOrEnd(process_.Get(), thread_.Get());
}

ConverterProcess::~ConverterProcess() {
    if (WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) End(process_.Get());
}

DWORD ExitCodeOf(HANDLE process) {
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(process, &exitCode)) {
        const DWORD error = GetLastError();
        throw ConverterRunError(ExitCodeUnreadableMessage(SystemErrorText(error), error));
    }
    return exitCode;
}

DWORD ConverterProcess::ExitCode() const { return ExitCodeOf(process_.Get()); }
