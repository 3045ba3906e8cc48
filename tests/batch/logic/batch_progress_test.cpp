// The batch's bar in seconds of audio.

#include <gtest/gtest.h>

#include "batch_progress.h"

namespace {

TEST(BatchProgress, CountsDeclaredLengthsThenTheConvertersThenTheAverage) {
    BatchProgress progress(4);
    EXPECT_EQ(progress.TotalSeconds(), 4 * kUnknownFileSeconds) << "nothing known yet";
    progress.SetDeclaredSeconds(0, 100);
    progress.SetDeclaredSeconds(1, 200);
    EXPECT_EQ(progress.TotalSeconds(), 100u + 200u + 150u + 150u) << "the others as the average";
    progress.SetTextSeconds(2, 60);
    progress.SetTextSeconds(1, 999);  // the header's length stands over the converter's
    EXPECT_EQ(progress.TotalSeconds(), 100u + 200u + 60u + 120u);
}

TEST(BatchProgress, DoneCountsFinishedFilesWholeAndRunningOnesAsFarAsTheyGot) {
    BatchProgress progress(3);
    for (size_t i = 0; i < 3; ++i) progress.SetDeclaredSeconds(i, 100);
    progress.SetConvertedSeconds(0, 40);
    progress.SetConvertedSeconds(1, 250);  // past its length
    progress.SetConvertedSeconds(2, -3);
    EXPECT_EQ(progress.DoneSeconds(), 40u + 100u + 0u);
    progress.SetFinished(0);  // a failed file too: the bar goes on to the end
    EXPECT_EQ(progress.DoneSeconds(), 100u + 100u);
    progress.SetFinished(1);
    progress.SetFinished(2);
    EXPECT_EQ(progress.DoneSeconds(), progress.TotalSeconds());
}

}  // namespace
