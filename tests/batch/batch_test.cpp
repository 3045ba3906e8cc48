// The order of a batch and what a drop gives, under Wine on a real folder
// tree (made by batch_tests.sh, with symbolic links in it).

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "dropped_files.h"
#include "natural_order.h"
#include "text_encoding.h"
#include "../win32/expected_environment.h"

namespace {

using Names = std::vector<std::wstring>;

TEST(NaturalOrder, IsTheOrderExplorerShows) {
    const std::pair<Names, Names> cases[] = {
        {{L"10.wma", L"2.wma", L"1.wma"}, {L"1.wma", L"2.wma", L"10.wma"}},
        {{L"Track 10.wma", L"track 9.wma", L"Track 1.wma"},
         {L"Track 1.wma", L"track 9.wma", L"Track 10.wma"}},
        {{L"노래 10.wma", L"노래 2.wma"}, {L"노래 2.wma", L"노래 10.wma"}},
        {{L"b.wma", L"A.wma", L"c.wma"}, {L"A.wma", L"b.wma", L"c.wma"}},
        {{L"C:\\앨범\\02 - Intro.wma", L"C:\\앨범\\1 - Overture.wma"},
         {L"C:\\앨범\\1 - Overture.wma", L"C:\\앨범\\02 - Intro.wma"}},
    };
    for (const auto& [given, sorted] : cases) {
        EXPECT_EQ(InNaturalOrder(given), sorted) << WideToUtf8(given.front());
    }
}

class Drop : public testing::Test {
protected:
    std::wstring In(const std::wstring& path) const { return tree_ + L"\\" + path; }
    Names InTree(const Names& paths) const {
        Names full;
        for (const std::wstring& path : paths) full.push_back(In(path));
        return full;
    }

    const std::wstring tree_ = ExpectedEnvironment::Variable(L"VELMORA_TREE");
};

TEST_F(Drop, FolderGivesItsWmaFilesFolderByFolderWithoutFollowingLinks) {
    ASSERT_FALSE(tree_.empty()) << "VELMORA_TREE names the tree batch_tests.sh made";
    const DroppedFiles dropped = CollectDroppedFiles({tree_});
    EXPECT_EQ(dropped.wmaFiles,
              InTree({L"Loose.wma", L"Album 2\\9 Track.WMA", L"Album 2\\10 Track.wma",
                      L"Album 2\\CD 1\\1 First.wma", L"Album 10\\Song.Wma"}));
    EXPECT_EQ(dropped.leftOut, 2) << "cover.jpg and notes.txt";
}

TEST_F(Drop, DroppedFilesComeBeforeDroppedFoldersEachInOrder) {
    const DroppedFiles dropped = CollectDroppedFiles(
        {In(L"notes.txt"), In(L"Album 10"), In(L"Loose.wma"), In(L"Album 2\\CD 1")});
    EXPECT_EQ(dropped.wmaFiles,
              InTree({L"Loose.wma", L"Album 2\\CD 1\\1 First.wma", L"Album 10\\Song.Wma"}));
    EXPECT_EQ(dropped.leftOut, 1);
}

TEST_F(Drop, ALinkDroppedByTheUserIsTaken) {
    const DroppedFiles dropped = CollectDroppedFiles({In(L"elsewhere")});
    EXPECT_EQ(dropped.wmaFiles, InTree({L"elsewhere\\Far.wma"}));
}

TEST_F(Drop, NamesThatAreGoneAreSkipped) {
    const DroppedFiles dropped = CollectDroppedFiles({In(L"gone.wma"), In(L"Loose.wma")});
    EXPECT_EQ(dropped.wmaFiles, InTree({L"Loose.wma"}));
    EXPECT_EQ(dropped.leftOut, 0);
}

}  // namespace
