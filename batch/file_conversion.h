#pragma once

// One file's road: from the chosen input to an MP3 beside it, with an old MP3
// of that name kept until the new one is whole. Several can be on their way
// at once; each owns its converter run, which the batch waits on and reads.

#include <memory>
#include <string>

#include "converter_run.h"
#include "output_aside.h"
#include "run_verdict.h"

struct FileResult {
    RunText text;
    RunVerdict verdict;
    // What the user should be told (UTF-8): empty for a whole run with
    // nothing else to say.
    std::string message;
};

class FileConversion {
public:
    // Checks the request and the input and sets aside what stands at the
    // output path (output_aside.h), ready for the converter. Raises
    // ConversionRequestError, with nothing changed. asides: where the batch
    // keeps the asides its folders hold.
    FileConversion(const std::wstring& inputPath, const std::wstring& converterPath,
                   AsideIndex& asides);
    // Unless finished: the converter is ended, our output removed and the old
    // file put back.
    ~FileConversion() = default;
    FileConversion(const FileConversion&) = delete;
    FileConversion& operator=(const FileConversion&) = delete;

    const std::wstring& InputPath() const { return inputPath_; }
    const std::wstring& OutputPath() const { return outputPath_; }
    // Starts the converter. Raises ConverterRunError when it cannot be
    // started; the caller abandons the road then.
    void Start();
    ConverterRun& Run() { return *run_; }
    // The input's play time as its header declares it; 0 when unknown.
    int DeclaredSeconds() const;

    // Once the converter has ended: judges the run, then keeps the new MP3
    // or puts the old one back. Raises ConverterRunError for a failed run,
    // after putting the old file back.
    FileResult Finish();
    // Ends the road without a result (the run failed or was stopped): the
    // converter is ended, our output removed, the old file put back. Gives
    // what the user must hear besides the failure, each line after a '\n'
    // (where the old file is, should it not go back).
    std::string Abandon();

private:
    std::string Notices(bool putBack) const;

    std::wstring inputPath_;
    std::wstring outputPath_;
    InputFacts input_;
    std::wstring converterPath_;
    std::wstring commandLine_;
    // Declared so that the converter is ended before the aside is settled.
    OutputAside aside_;
    std::unique_ptr<ConverterRun> run_;
};
