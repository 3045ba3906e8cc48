#include "batch_conversion.h"

#include <algorithm>
#include <exception>

#include "converter_contract.h"
#include "converter_runner.h"
#include "file_conversion.h"

namespace {

constexpr std::uint64_t kStepsPerFile = 1000;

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

// One file's run shown on the window, its progress passed on as the batch's.
class FileInBatch : public ProgressDisplay {
public:
    FileInBatch(BatchDisplay& batch, size_t index, size_t count, bool failed)
        : batch_(batch), index_(index), count_(count), failed_(failed) {}

    void SetProgressMax(int maximum) override {
        batch_.SetProgressMax(maximum);
        maximum_ = maximum;
        ShowBatchProgress();
    }
    void SetProgressPosition(int position) override {
        batch_.SetProgressPosition(position);
        position_ = position;
        ShowBatchProgress();
    }
    void ProcessMessages() override { batch_.ProcessMessages(); }
    void SetBusyCursor(bool busy) override { batch_.SetBusyCursor(busy); }
    bool StopRequested() const override { return batch_.StopRequested(); }

    void ShowBatchProgress() {
        const std::uint64_t share =
            maximum_ > 0 ? static_cast<std::uint64_t>(std::clamp(position_, 0, maximum_)) *
                               kStepsPerFile / static_cast<std::uint64_t>(maximum_)
                         : 0;
        batch_.ShowBatchProgress(index_ * kStepsPerFile + share, count_ * kStepsPerFile, failed_);
    }

private:
    BatchDisplay& batch_;
    size_t index_, count_;
    bool failed_;
    int maximum_ = 0;
    int position_ = 0;
};

}  // namespace

BatchResult ConvertBatch(const std::vector<std::wstring>& files, BatchDisplay& display) {
    BatchResult result;
    bool failed = false;
    for (size_t i = 0; i < files.size() && !display.NoFurtherFile(); ++i) {
        display.ShowFileNumber(static_cast<int>(i + 1), static_cast<int>(files.size()));
        FileInBatch fileDisplay(display, i, files.size(), failed);
        fileDisplay.ShowBatchProgress();
        FileOutcome outcome{files[i], FileOutcome::Kind::Failed, {}};
        try {
            const FileResult converted = ConvertFile(files[i], fileDisplay);
            outcome.kind = OutcomeOf(converted.verdict);
            outcome.message = converted.warning;
        } catch (const ConverterNotFoundError& e) {
            result.stopMessage = e.what();
            break;
        } catch (const RunStoppedError&) {
            result.stoppedByUser = true;
            result.files.push_back(outcome);
            break;
        } catch (const std::exception& e) {
            outcome.message = e.what();
        }
        failed = failed || outcome.kind == FileOutcome::Kind::Failed;
        result.files.push_back(outcome);
    }
    return result;
}
