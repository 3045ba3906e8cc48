#include "batch_conversion.h"

#include <windows.h>

#include <algorithm>
#include <deque>
#include <exception>
#include <memory>
#include <optional>

#include "batch_progress.h"
#include "conversion_request.h"
#include "converter_contract.h"
#include "converter_lookup.h"
#include "converter_run.h"
#include "converter_starters.h"
#include "existing_mp3s.h"
#include "file_conversion.h"
#include "file_failure.h"
#include "file_messages.h"
#include "file_steps_thread.h"
#include "file_system_names.h"
#include "input_file.h"
#include "leftover_sweep.h"
#include "long_path.h"
#include "mp3_playlists.h"
#include "path_text.h"
#include "time_left.h"

namespace {

// While converters run, the lengths of the files still waiting are read from
// their headers for the batch's bar, for at most this long in each round, so
// that no pipe waits longer for it.
constexpr ULONGLONG kLengthReadingMs = 5;
// How many files wait, made ready, for a converter to end beside those that
// would fill the free slots: starting one is then only starting its converter.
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

BatchResult StoppedByUser() {
    BatchResult stopped;
    stopped.stoppedByUser = true;
    return stopped;
}

BatchResult StoppedWith(const std::string& message) {
    BatchResult stopped;
    stopped.stopMessage = message;
    return stopped;
}

std::vector<FilePath> PathsOf(const std::vector<BatchInput>& inputs) {
    std::vector<FilePath> paths;
    for (const BatchInput& input : inputs) paths.push_back(input.path);
    return paths;
}

// A file on its way: made ready for its converter, or its converter running.
struct RunningFile {
    size_t index;
    std::unique_ptr<FileConversion> road;
};

// One batch on its way. The files' own steps (made ready, finished) run on a
// thread of their own (FileStepsThread), and their converters are started on
// threads of their own (ConverterStarters); this thread, the window's, keeps
// the converters going. Each round: take what the file steps and the starters
// did; ask for more files to be made ready while slots would take them; hand
// the ready files to the starters while slots are free, those being started
// counted; wait for a converter to end, the file steps, the starters, window
// input or the poll period; read the pipes that are due; handle the window's
// messages; hand the files whose converter ended to the file steps, which
// finish them while the next ones start.
class Batch {
public:
    Batch(const std::vector<BatchInput>& inputs, BatchDisplay& display, const ConverterSlots& slots,
          LeftoverSweep& sweep)
        : inputs_(inputs),
          files_(PathsOf(inputs)),
          display_(display),
          slots_(slots),
          sweep_(sweep),
          single_(inputs.size() == 1),
          outcomes_(inputs.size()),
          notices_(inputs.size()),
          progress_(inputs.size()) {}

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
        FileStepsThread steps([this](size_t index) { return PrepareFile(index); });
        steps_ = &steps;
        ConverterStarters starters(slots_.Starters());
        starters_ = &starters;
        const std::vector<HANDLE> events = {steps.DoneEvent(), starters.StartedEvent()};
        for (;;) {
            TakeDone();
            TakeStarted();
            // What the file steps did is shown before the wait, which may
            // last a poll period: a first failure at once.
            ShowProgress();
            AskForReadyFiles();
            StartFiles();
            if (StoppedByUser(result)) break;
            if (running_.empty() && starters.Outstanding() == 0 && steps.Outstanding() == 0 &&
                (prepared_.empty() || !MayStart()) && !MayPrepare())
                break;
            Wakeup wakeup = WaitForConverters(ProcessHandles(), 0, events);
            if (wakeup.reason == Wakeup::Reason::WindowInput ||
                wakeup.reason == Wakeup::Reason::Timeout) {
                // Nothing ended: time to read lengths for the bar, then to wait.
                if (!single_) ReadWaitingLengths();
                wakeup = WaitForConverters(ProcessHandles(), UntilPipesAreDue(), events);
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
            HandOverEnded(ended);
            ShowProgress();
        }
        // Whatever is left: the starters and the file steps end, and the
        // files made ready but never started go back as they were.
        EndStarts();
        for (FileStepsThread::Job& job : steps.StopAndWait()) {
            if (job.road) job.road->Abandon();
        }
        TakeDone();
        PutPreparedBack();
        starters_ = nullptr;
        steps_ = nullptr;
        // The last of it is never held back: the full bar, the last count.
        ShowProgress(true);
        result.stopMessage = stopMessage_;
        for (std::optional<FileOutcome>& outcome : outcomes_) {
            if (outcome) result.files.push_back(std::move(*outcome));
        }
        return result;
    }

private:
    bool MayStart() const { return !display_.NoFurtherFile() && stopMessage_.empty(); }
    bool MayPrepare() const { return MayStart() && next_ < files_.size(); }

    // Keeps as many files being made ready, or ready, as the free slots and
    // the few ahead of them take, in the batch's order.
    void AskForReadyFiles() {
        const size_t free = running_.size() < slots_.Count() ? slots_.Count() - running_.size() : 0;
        const size_t wanted = single_ ? 1 : free + kFilesPreparedAhead;
        while (MayPrepare() && prepared_.size() + preparing_ < wanted) {
            steps_->Give({FileStepsThread::Step::Prepare, next_++, nullptr});
            ++preparing_;
        }
    }

    // What the file steps did: files made ready (or refused), files finished.
    void TakeDone() {
        for (FileStepsThread::Done& done : steps_->TakeDone()) {
            if (done.step == FileStepsThread::Step::Prepare) {
                --preparing_;
                if (done.failed) {
                    Fail(done.index, done.failure);
                } else {
                    progress_.SetDeclaredSeconds(done.index, done.road->DeclaredSeconds());
                    prepared_.push_back({done.index, std::move(done.road)});
                }
            } else if (done.failed) {
                Fail(done.index, done.failure);
            } else {
                Finished(done.index, *done.result);
            }
        }
    }

    // Hands the files made ready to the starters while slots are free, in
    // the batch's order. Once no further file may start, those not yet begun
    // come back, first among the files made ready.
    void StartFiles() {
        if (!MayStart()) {
            std::vector<ConverterStarters::Job> withdrawn = starters_->Withdraw();
            for (auto job = withdrawn.rbegin(); job != withdrawn.rend(); ++job)
                prepared_.push_front({job->index, std::move(job->road)});
            return;
        }
        while (!prepared_.empty() &&
               slots_.MayStartAnother(running_.size() + starters_->Outstanding())) {
            RunningFile file = std::move(prepared_.front());
            prepared_.pop_front();
            starters_->Give({file.index, std::move(file.road)});
        }
    }

    // The files whose converter the starters started, or could not: a start
    // that failed is that file's failure.
    void TakeStarted() {
        for (ConverterStarters::Started& started : starters_->TakeStarted()) {
            if (started.failed) {
                started.road->Abandon();
                Fail(started.index, started.failure);
            } else {
                running_.push_back({started.index, std::move(started.road)});
            }
        }
    }

    // On the file steps' thread: the file at that place made ready for its
    // converter, or the reason it is refused raised.
    std::unique_ptr<FileConversion> PrepareFile(size_t index) {
        const FilePath& input = files_[index];
        // Two files of the batch never write one MP3: the later is left out.
        const std::wstring output = MakeOutputFileName(input.ForCalls(), SameFileSystemName);
        for (const std::wstring& earlier : outputs_) {
            if (SameFileSystemName(earlier, output))
                throw ConversionRequestError(SameOutputTwiceMessage(FileNameOf(output)));
        }
        outputs_.push_back(output);
        Sweep(index, output);
        const std::optional<ListedWma>& listed = inputs_[index].listed;
        return std::make_unique<FileConversion>(input, converterPath_, covers_,
                                                listed ? &*listed : nullptr);
    }

    void ReadWaitingLengths() {
        const ULONGLONG start = GetTickCount64();
        while (nextLength_ < files_.size() && GetTickCount64() - start < kLengthReadingMs) {
            const size_t index = nextLength_++;
            if (index >= next_ && !progress_.KnowsDeclaredSeconds(index))
                progress_.SetDeclaredSeconds(index, ReadDeclaredSeconds(files_[index].ForCalls()));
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
                Fail(running_[i].index, FailureTextOf(unreadable));
            }
        }
    }

    // The files whose converter ended leave their slots to the next ones, and
    // go to the file steps, which finish them, once their pipe is read to
    // its end.
    void HandOverEnded(const std::vector<bool>& ended) {
        std::vector<RunningFile> stillRunning;
        for (size_t i = 0; i < running_.size(); ++i) {
            RunningFile& file = running_[i];
            if (!ended[i]) {
                stillRunning.push_back(std::move(file));
                continue;
            }
            if (outcomes_[file.index]) continue;  // failed already, and abandoned
            try {
                Show(file.index, file.road->Run().Finish());
            } catch (const std::exception& unreadable) {
                file.road->Abandon();
                Fail(file.index, FailureTextOf(unreadable));
                continue;
            }
            steps_->Give({FileStepsThread::Step::Finish, file.index, std::move(file.road)});
        }
        running_ = std::move(stillRunning);
    }

    void Finished(size_t index, const FileResult& result) {
        if (result.verdict.IsComplete()) ShowWhole(index, result.text);
        outcomes_[index] = Outcome(index, OutcomeOf(result.verdict), result.message);
        progress_.SetFinished(index);
        ++finished_;
    }

    // When the user asked for a stop: every running converter is ended and
    // its file deleted, those whose start was under way too, once it has
    // ended; the file steps end, the files they were to finish deleted too;
    // the files made ready, and those handed to the starters but not begun,
    // go back as they were.
    bool StoppedByUser(BatchResult& result) {
        if (!display_.StopRequested()) return false;
        for (RunningFile& file : running_) {
            file.road->Abandon();
            Stopped(file.index);
        }
        running_.clear();
        EndStarts();
        for (FileStepsThread::Job& job : steps_->StopAndWait()) {
            if (!job.road) continue;
            job.road->Abandon();
            Stopped(job.index);
        }
        TakeDone();
        PutPreparedBack();
        result.stoppedByUser = true;
        return true;
    }

    FileOutcome Outcome(size_t index, FileOutcome::Kind kind, const std::string& message) const {
        return FileOutcome(files_[index].Shown(), kind, message, notices_[index],
                           inputs_[index].shownName);
    }

    void Stopped(size_t index) { outcomes_[index] = Outcome(index, FileOutcome::Kind::Failed, {}); }

    // The starters end: the roads not begun go back as they were, and each
    // start under way, once it has ended, is ended too, its converter with
    // it: that file stopped, or failed where its start failed.
    void EndStarts() {
        for (ConverterStarters::Job& job : starters_->StopAndWait()) job.road->Abandon();
        for (ConverterStarters::Started& started : starters_->TakeStarted()) {
            started.road->Abandon();
            if (outcomes_[started.index]) continue;
            if (started.failed) {
                Fail(started.index, started.failure);
            } else {
                Stopped(started.index);
            }
        }
    }

    // Files prepared but never started go back as they were.
    void PutPreparedBack() {
        for (RunningFile& file : prepared_) file.road->Abandon();
        prepared_.clear();
    }

    // What killed runs left in the output's folder is cleared away before the
    // first file of that folder starts, unless the drop's sweep did it; what
    // the user must hear of it goes with that file.
    // output: as file calls take it.
    void Sweep(size_t index, const std::wstring& output) {
        for (const ShownLeftover& shown : sweep_.Sweep(FolderOf(output))) {
            std::string& notice = notices_[index];
            if (!notice.empty()) notice += '\n';
            notice += EarlierLeftoverNotice(shown.name, shown.kind);
        }
    }

    void Fail(size_t index, const std::string& message) {
        // A converter this processor cannot run fails every file alike: the
        // batch starts no other and ends with that one message.
        if (message.rfind(UnsupportedProcessorMessage(), 0) == 0)
            stopMessage_ = UnsupportedProcessorMessage();
        outcomes_[index] = Outcome(index, FileOutcome::Kind::Failed, message);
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

    const std::vector<BatchInput>& inputs_;
    const std::vector<FilePath> files_;
    BatchDisplay& display_;
    const ConverterSlots& slots_;
    LeftoverSweep& sweep_;
    const bool single_;
    std::wstring converterPath_;
    std::vector<std::optional<FileOutcome>> outcomes_;
    std::vector<std::wstring> outputs_;
    std::string stopMessage_;
    FolderCovers covers_;
    std::vector<std::string> notices_;
    FileStepsThread* steps_ = nullptr;
    ConverterStarters* starters_ = nullptr;
    size_t preparing_ = 0;
    std::deque<RunningFile> prepared_;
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

// The sweep of the folders a drop listed, the window answering meanwhile:
// the lines the user must hear of, each leftover named by its path. False
// when the user asked for a stop.
bool SweepListedFolders(const std::vector<FilePath>& folders, LeftoverSweep& sweep,
                        BatchDisplay& display, std::vector<std::string>& notices) {
    if (folders.empty()) return true;
    const BusyCursor busy(display);
    ULONGLONG answered = GetTickCount64();
    for (const FilePath& folder : folders) {
        for (const ShownLeftover& shown : sweep.Sweep(folder.ForCalls()))
            notices.push_back(EarlierLeftoverNotice(folder.Joined(shown.name).Shown(), shown.kind));
        if (GetTickCount64() - answered >= kDisplayPeriodMs) {
            display.ProcessMessages();
            answered = GetTickCount64();
            if (display.StopRequested()) return false;
        }
    }
    return true;
}

// The batch of the files once the folders the drop listed are swept.
BatchResult ConvertSwept(const std::vector<BatchInput>& inputs, BatchDisplay& display,
                         const ConverterSlots& slots, LeftoverSweep& sweep) {
    if (inputs.empty()) return {};
    if (inputs.size() == 1 && !inputs.front().foundInFolder)
        return Batch(inputs, display, slots, sweep).Run();
    ExistingMp3s existing(inputs, display);
    if (existing.Stopped()) return StoppedByUser();
    if (existing.NeedConverter()) {
        // Nothing can work: one message, before the user is asked anything.
        try {
            FindConverter();
        } catch (const ConverterNotFoundError& missing) {
            return StoppedWith(missing.what());
        }
    }
    SettledFiles settled = existing.Settle();
    if (settled.cancelled) return StoppedByUser();
    std::vector<BatchInput> toConvert;
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (!settled.outcomes[i]) toConvert.push_back(inputs[i]);
    }
    BatchResult result =
        toConvert.empty() ? BatchResult{} : Batch(toConvert, display, slots, sweep).Run();
    if (toConvert.size() == inputs.size()) return result;
    // Back in the batch's order, the settled files among the others: the
    // outcomes of the rest come in their order, some left out after a stop.
    std::vector<FileOutcome> all;
    size_t next = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (settled.outcomes[i]) {
            all.push_back(std::move(*settled.outcomes[i]));
        } else if (next < result.files.size() &&
                   result.files[next].path == inputs[i].path.Shown()) {
            all.push_back(std::move(result.files[next++]));
        }
    }
    result.files = std::move(all);
    return result;
}

// At the batch's end, the playlists follow the library, the window answering
// between two files they look at.
void FollowPlaylists(const std::vector<FilePath>& playlists, BatchDisplay& display,
                     BatchResult& result) {
    const BusyCursor busy(display);
    ULONGLONG answered = GetTickCount64();
    std::vector<std::wstring> shown;
    for (const FilePath& playlist : playlists) shown.push_back(playlist.Shown());
    result.playlists = MakeMp3Playlists(shown, [&display, &answered] {
        if (GetTickCount64() - answered >= kDisplayPeriodMs) {
            display.ProcessMessages();
            answered = GetTickCount64();
        }
        return !display.StopRequested();
    });
    result.stoppedByUser = display.StopRequested();
}

}  // namespace

BatchResult ConvertBatch(const std::vector<BatchInput>& inputs, BatchDisplay& display,
                         const ConverterSlots& slots, const BatchDrop& drop) {
    LeftoverSweep sweep;
    std::vector<std::string> notices;
    if (!SweepListedFolders(drop.listedFolders, sweep, display, notices)) return StoppedByUser();
    BatchResult result = ConvertSwept(inputs, display, slots, sweep);
    result.notices = std::move(notices);
    if (!drop.playlists.empty() && !result.stoppedByUser && result.stopMessage.empty())
        FollowPlaylists(drop.playlists, display, result);
    return result;
}

BatchResult ConvertBatch(const std::vector<std::wstring>& files, BatchDisplay& display,
                         const ConverterSlots& slots, const std::vector<bool>& foundInFolder,
                         const BatchDrop& drop) {
    std::vector<BatchInput> inputs;
    for (size_t i = 0; i < files.size(); ++i)
        inputs.push_back(
            {PathGiven(files[i]), {}, i < foundInFolder.size() && foundInFolder[i], {}});
    return ConvertBatch(inputs, display, slots, drop);
}

BatchResult RunWithProgress(const FilePath& input, BatchDisplay& display) {
    return ConvertBatch(std::vector<BatchInput>{{input, {}, false, {}}}, display);
}

BatchResult RunWithProgress(const std::wstring& input, BatchDisplay& display) {
    return RunWithProgress(PathGiven(input), display);
}
