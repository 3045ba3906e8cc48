#include "batch_conversion.h"

#include <windows.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

#include "already_converted.h"
#include "batch_progress.h"
#include "conversion_request.h"
#include "converter_contract.h"
#include "converter_lookup.h"
#include "converter_runner.h"
#include "file_conversion.h"
#include "file_messages.h"
#include "long_path.h"
#include "file_system_names.h"
#include "input_facts.h"
#include "path_text.h"
#include "time_left.h"

namespace {

// While converters run, the lengths of the files still waiting are read from
// their headers for the batch's bar, for at most this long in each round, so
// that no pipe waits longer for it.
constexpr ULONGLONG kLengthReadingMs = 5;
// How many files wait, their old MP3 already set aside, for a converter to
// end: starting one is then only starting its converter.
constexpr size_t kFilesPreparedAhead = 2;
constexpr std::uint64_t kMaxBarValue = 0x7FFFFFFF;
constexpr ULONGLONG kDisplayPeriodMs = 100;

FileOutcome::Kind OutcomeOf(const RunVerdict& verdict) {
    switch (verdict.kind) {
        case RunVerdict::Kind::Whole:
            return FileOutcome::Kind::Whole;
        case RunVerdict::Kind::Damaged:
            return FileOutcome::Kind::Damaged;
        case RunVerdict::Kind::Short:
        case RunVerdict::Kind::Cut:
            break;
    }
    return FileOutcome::Kind::Partial;
}

// A file on its way: prepared (its old MP3 set aside), or its converter running.
struct RunningFile {
    size_t index;
    std::unique_ptr<FileConversion> road;
};

// One batch on its way. Each round: start files while slots are free, and
// with nothing else to do, get the next file ready; wait for a converter to
// end, window input or the poll period; read the pipes that are due; handle
// the window's messages; start the files that take the ended converters'
// slots, then finish the files whose converter ended.
class Batch {
public:
    Batch(const std::vector<std::wstring>& files, BatchDisplay& display,
          const ConverterSlots& slots)
        : files_(files),
          display_(display),
          slots_(slots),
          single_(files.size() == 1),
          outcomes_(files.size()),
          notices_(files.size()),
          progress_(files.size()) {}

    BatchResult Run() {
        BatchResult result;
        try {
            converterPath_ = FindConverter();
        } catch (const ConverterNotFoundError& missing) {
            // Nothing can work: one message, before anything starts.
            result.stopMessage = missing.what();
            return result;
        }
        const BusyCursor busy(display_);
        ShowProgress(true);
        for (;;) {
            StartFiles();
            if (StoppedByUser(result)) break;
            if (running_.empty()) break;
            Wakeup wakeup = WaitForConverters(ProcessHandles(), 0);
            if (wakeup.reason != Wakeup::Reason::ConverterEnded) {
                // Nothing ended: time to get ahead, then to wait.
                if (!single_) {
                    PrepareAhead();
                    ReadWaitingLengths();
                }
                wakeup = WaitForConverters(ProcessHandles(), UntilPipesAreDue());
            }
            // A converter that ends is finished at once, and its pipe read to
            // the end then; every pipe is read once a poll period (one
            // converter alone, whenever the thread wakes, as its bar follows it).
            std::vector<bool> ended(running_.size());
            if (wakeup.reason == Wakeup::Reason::ConverterEnded && wakeup.converter < ended.size())
                ended[wakeup.converter] = true;
            if (single_ || UntilPipesAreDue() == 0) ReadPipes(ended);
            display_.ProcessMessages();
            if (StoppedByUser(result)) break;
            FinishEnded(ended);
            ShowProgress();
        }
        // The last of it is never held back: the full bar, the last count.
        ShowProgress(true);
        PutPreparedBack();
        result.stopMessage = stopMessage_;
        for (std::optional<FileOutcome>& outcome : outcomes_) {
            if (outcome) result.files.push_back(std::move(*outcome));
        }
        return result;
    }

private:
    // Starts files while slots are free, in the batch's order: those
    // prepared first, then the next ones.
    void StartFiles() {
        while (!display_.NoFurtherFile() && stopMessage_.empty() &&
               (!prepared_.empty() || next_ < files_.size()) &&
               slots_.MayStartAnother(running_.size())) {
            if (prepared_.empty()) Prepare();
            if (prepared_.empty()) {
                // Refused: the window answers between two refusals as well,
                // however many come in a row.
                display_.ProcessMessages();
                if (display_.StopRequested()) return;
                continue;
            }
            RunningFile file = std::move(prepared_.front());
            prepared_.erase(prepared_.begin());
            try {
                file.road->Start();
                running_.push_back(std::move(file));
            } catch (const std::exception& notStarted) {
                file.road->Abandon();
                Fail(file.index, notStarted.what());
            }
            // A start takes a moment; the window answers between two.
            display_.ProcessMessages();
            if (display_.StopRequested()) return;
        }
    }

    // The next file is made ready for its converter, unless it is refused.
    void Prepare() {
        const size_t index = next_++;
        const std::wstring& input = files_[index];
        try {
            // Two files of the batch never write one MP3: the later is left out.
            const std::wstring output = MakeOutputFileName(input, SameFileSystemName);
            for (const std::wstring& earlier : outputs_) {
                if (SameFileSystemName(earlier, output))
                    throw ConversionRequestError(SameOutputTwiceMessage(FileNameOf(output)));
            }
            outputs_.push_back(output);
            Sweep(index, output);
            auto road = std::make_unique<FileConversion>(input, converterPath_, covers_);
            progress_.SetDeclaredSeconds(index, road->DeclaredSeconds());
            prepared_.push_back({index, std::move(road)});
        } catch (const std::exception& refused) {
            Fail(index, refused.what());
        }
    }

    void PrepareAhead() {
        if (prepared_.size() < kFilesPreparedAhead && next_ < files_.size() &&
            !display_.NoFurtherFile() && stopMessage_.empty())
            Prepare();
    }

    void ReadWaitingLengths() {
        const ULONGLONG start = GetTickCount64();
        while (nextLength_ < files_.size() && GetTickCount64() - start < kLengthReadingMs) {
            const size_t index = nextLength_++;
            if (index >= next_ && !progress_.KnowsDeclaredSeconds(index))
                progress_.SetDeclaredSeconds(index, ReadDeclaredSeconds(files_[index]));
        }
    }

    DWORD UntilPipesAreDue() const {
        if (single_) return kPollPeriodMs;
        const ULONGLONG since = GetTickCount64() - pipesRead_;
        return since >= kPollPeriodMs ? 0 : static_cast<DWORD>(kPollPeriodMs - since);
    }

    std::vector<HANDLE> ProcessHandles() const {
        std::vector<HANDLE> handles;
        for (const RunningFile& file : running_) handles.push_back(file.road->Run().Process());
        return handles;
    }

    // Reads every pipe, and notes for each running file whether its converter
    // had ended before its pipe was read, so that the read took all it wrote.
    void ReadPipes(std::vector<bool>& ended) {
        pipesRead_ = GetTickCount64();
        for (size_t i = 0; i < running_.size(); ++i) {
            ConverterRun& run = running_[i].road->Run();
            ended[i] = ended[i] || run.HasEnded();
            try {
                Show(running_[i].index, run.ReadWaitingText());
            } catch (const std::exception& unreadable) {
                // An unreadable progress field ends this file's run only.
                ended[i] = true;
                running_[i].road->Abandon();
                Fail(running_[i].index, unreadable.what());
            }
        }
    }

    // The files whose converter ended leave their slots to the next ones
    // first, so that no converter waits for the verdict on another; then
    // they are finished.
    void FinishEnded(const std::vector<bool>& ended) {
        std::vector<RunningFile> stillRunning, endedFiles;
        for (size_t i = 0; i < running_.size(); ++i)
            (ended[i] ? endedFiles : stillRunning).push_back(std::move(running_[i]));
        running_ = std::move(stillRunning);
        if (!endedFiles.empty() && !display_.StopRequested()) StartFiles();
        for (RunningFile& file : endedFiles) {
            if (!outcomes_[file.index]) Finish(file);
        }
    }

    void Finish(RunningFile& file) {
        try {
            Show(file.index, file.road->Run().Finish());
            const FileResult result = file.road->Finish();
            if (result.verdict.IsComplete()) ShowWhole(file.index, result.text);
            outcomes_[file.index] = FileOutcome{files_[file.index], OutcomeOf(result.verdict),
                                                result.message, notices_[file.index]};
            progress_.SetFinished(file.index);
            ++finished_;
        } catch (const std::exception& failure) {
            Fail(file.index, failure.what());
        }
    }

    // When the user asked for a stop: every running converter is ended, its
    // MP3 removed, the old one back; the files prepared go back as they were.
    bool StoppedByUser(BatchResult& result) {
        if (!display_.StopRequested()) return false;
        for (RunningFile& file : running_) {
            file.road->Abandon();
            outcomes_[file.index] = FileOutcome{
                files_[file.index], FileOutcome::Kind::Failed, {}, notices_[file.index]};
        }
        running_.clear();
        PutPreparedBack();
        result.stoppedByUser = true;
        return true;
    }

    // Files prepared but never started go back as they were.
    void PutPreparedBack() {
        for (RunningFile& file : prepared_) file.road->Abandon();
        prepared_.clear();
    }

    // What killed runs left in the output's folder is cleared away before the
    // first file of that folder starts; what the user must hear of it goes
    // with that file.
    void Sweep(size_t index, const std::wstring& output) {
        for (const std::wstring& name : sweep_.Sweep(FolderOf(PathForFileCalls(output)))) {
            std::string& notice = notices_[index];
            if (!notice.empty()) notice += '\n';
            notice += EarlierLeftoverNotice(name);
        }
    }

    void Fail(size_t index, const std::string& message) {
        // A converter this processor cannot run fails every file alike: the
        // batch starts no other and ends with that one message.
        if (message.rfind(UnsupportedProcessorMessage(), 0) == 0)
            stopMessage_ = UnsupportedProcessorMessage();
        outcomes_[index] =
            FileOutcome{files_[index], FileOutcome::Kind::Failed, message, notices_[index]};
        progress_.SetFinished(index);
        ++finished_;
        failed_ = true;
    }

    // One file alone: the bar follows its run as the converter tells it.
    // Several: the bar is the batch's, in seconds of audio.
    void Show(size_t index, const ProgressUpdate& update) {
        if (update.maximum) progress_.SetTextSeconds(index, *update.maximum);
        if (update.position) progress_.SetConvertedSeconds(index, *update.position);
        if (!single_) return;
        if (update.maximum) display_.SetProgressMax(*update.maximum);
        if (update.position) display_.SetProgressPosition(*update.position);
        if (update.maximum || update.position) {
            maximum_ = update.maximum.value_or(maximum_);
            position_ = update.position.value_or(position_);
            display_.ShowBatchProgress(
                static_cast<std::uint64_t>(std::clamp(position_, 0, maximum_)),
                static_cast<std::uint64_t>(std::max(maximum_, 0)), failed_);
        }
    }

    // A whole run ends with its bar full, also where the converter never gave
    // a usable time.
    void ShowWhole(size_t index, const RunText& text) {
        if (!single_) return;
        if (text.durationSeconds > 0) {
            Show(index, {std::nullopt, text.durationSeconds});
        } else {
            Show(index, {1, 1});
        }
    }

    // The bar, the taskbar button and the caption, at most ten times a
    // second however fast files end (short files end many times as often):
    // the first and the last, and a first failure, are shown at once.
    void ShowProgress(bool now = false) {
        if (single_) return;
        const ULONGLONG at = GetTickCount64();
        const std::uint64_t total = progress_.TotalSeconds();
        const std::uint64_t done = progress_.DoneSeconds();
        timeLeft_.Add(at, static_cast<double>(done), static_cast<double>(total));
        if (!now && failed_ == shownFailed_ && at - shownAt_ < kDisplayPeriodMs) return;
        shownAt_ = at;
        shownFailed_ = failed_;
        // The bar counts in int: a batch longer than that shows in larger steps.
        const std::uint64_t step = total / kMaxBarValue + 1;
        if (total != shownTotal_) display_.SetProgressMax(static_cast<int>(total / step));
        if (done != shownDone_ || total != shownTotal_)
            display_.SetProgressPosition(static_cast<int>(std::min(done, total) / step));
        if (total != shownTotal_ || done != shownDone_ || now)
            display_.ShowBatchProgress(done, total, failed_);
        // No estimate once every file has finished.
        const std::string timeLeft =
            finished_ < files_.size() ? timeLeft_.Estimate().value_or("") : std::string();
        if (finished_ != shownFinished_ || timeLeft != shownTimeLeft_)
            display_.ShowFinishedFiles(static_cast<int>(finished_), static_cast<int>(files_.size()),
                                       timeLeft);
        shownTotal_ = total;
        shownDone_ = done;
        shownFinished_ = finished_;
        shownTimeLeft_ = timeLeft;
    }

    const std::vector<std::wstring>& files_;
    BatchDisplay& display_;
    const ConverterSlots& slots_;
    const bool single_;
    std::wstring converterPath_;
    std::vector<std::optional<FileOutcome>> outcomes_;
    std::vector<std::wstring> outputs_;
    std::string stopMessage_;
    LeftoverSweep sweep_;
    FolderCovers covers_;
    std::vector<std::string> notices_;
    std::vector<RunningFile> prepared_;
    std::vector<RunningFile> running_;
    BatchProgress progress_;
    size_t next_ = 0;
    size_t nextLength_ = 0;
    ULONGLONG pipesRead_ = 0;
    size_t finished_ = 0;
    bool failed_ = false;
    int maximum_ = 0;
    int position_ = 0;
    std::uint64_t shownTotal_ = 0;
    std::uint64_t shownDone_ = 0;
    size_t shownFinished_ = static_cast<size_t>(-1);
    std::string shownTimeLeft_;
    bool shownFailed_ = false;
    ULONGLONG shownAt_ = 0;
    TimeLeft timeLeft_;
};

}  // namespace

BatchResult ConvertBatch(const std::vector<std::wstring>& files, BatchDisplay& display,
                         const ConverterSlots& slots, const std::vector<bool>& skipIfConverted) {
    if (files.empty()) return {};
    // The files already converted are left out before the batch counts its
    // files, the window answering between two looks.
    std::vector<std::optional<FileOutcome>> skipped(files.size());
    std::vector<std::wstring> toConvert;
    {
        const BusyCursor busy(display);
        ULONGLONG answered = GetTickCount64();
        for (size_t i = 0; i < files.size(); ++i) {
            if (i < skipIfConverted.size() && skipIfConverted[i] && IsAlreadyConverted(files[i])) {
                skipped[i] = FileOutcome{files[i], FileOutcome::Kind::Skipped, {}, {}};
            } else {
                toConvert.push_back(files[i]);
            }
            if (GetTickCount64() - answered >= kDisplayPeriodMs) {
                display.ProcessMessages();
                answered = GetTickCount64();
                if (display.StopRequested()) return {{}, {}, true};
            }
        }
    }
    BatchResult result = toConvert.empty() ? BatchResult{} : Batch(toConvert, display, slots).Run();
    if (toConvert.size() == files.size()) return result;
    // Back in the batch's order, the skipped files among the others: the
    // outcomes of the rest come in their order, some left out after a stop.
    std::vector<FileOutcome> all;
    size_t next = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        if (skipped[i]) {
            all.push_back(std::move(*skipped[i]));
        } else if (next < result.files.size() && result.files[next].path == files[i]) {
            all.push_back(std::move(result.files[next++]));
        }
    }
    result.files = std::move(all);
    return result;
}
