#include "file_conversion.h"

#include "conversion_request.h"
#include "converter_lookup.h"
#include "converter_runner.h"
#include "file_system_names.h"
#include "input_facts.h"
#include "kept_output.h"

namespace {

// A whole run fills the bar, also where the converter never gave a usable time.
void ShowFull(const RunText& run, ProgressDisplay& display) {
    if (run.durationSeconds > 0) {
        display.SetProgressPosition(run.durationSeconds);
    } else {
        display.SetProgressMax(1);
        display.SetProgressPosition(1);
    }
}

}  // namespace

FileResult ConvertFile(const std::wstring& inputPath, ProgressDisplay& display) {
    const std::wstring outputPath = MakeOutputFileName(inputPath, SameFileSystemName);
    const std::wstring commandLine = MakeConverterCommand(inputPath, outputPath);
    const std::wstring converterPath = FindConverter();

    KeptOutput keptOutput(outputPath);
    const RunText run = RunWithProgress(converterPath, commandLine, display);
    FileResult result{JudgeRun(run, ReadInputFacts(inputPath)), {}};
    const bool keepOld = !result.verdict.IsComplete() && keptOutput.HoldsOldFile();
    if (keepOld) {
        keptOutput.RestoreOld();
    } else {
        keptOutput.AcceptNew();
    }
    if (result.verdict.IsComplete()) ShowFull(run, display);
    result.warning = result.verdict.Warning(keepOld);
    return result;
}
