// What a drop gives, under Wine on real folder trees (made by
// batch_tests.sh, with symbolic links in them and a folder too deep to list).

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

// The order itself is tested on the host, whose wchar_t has 32 bits; here,
// with UTF-16 code units, it must come out the same.
TEST(NaturalOrder, IsTheSameInUtf16) {
    EXPECT_EQ(InNaturalOrder({L"\uF900.wma", L"\U0001F3B5 10.wma", L"\U0001F3B5 2.wma",
                              L"\uD7A3.wma", L"A4294967296.wma", L"a0.wma", L"_.wma"}),
              (Names{L"_.wma", L"a0.wma", L"A4294967296.wma", L"\uD7A3.wma", L"\U0001F3B5 2.wma",
                     L"\U0001F3B5 10.wma", L"\uF900.wma"}));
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
    EXPECT_EQ(dropped.leftOut.otherFiles, 2) << "cover.jpg and notes.txt";
    EXPECT_TRUE(dropped.leftOut.unlistedFolders.empty());
}

TEST_F(Drop, DroppedFilesComeBeforeDroppedFoldersEachInOrder) {
    const DroppedFiles dropped = CollectDroppedFiles(
        {In(L"notes.txt"), In(L"Album 10"), In(L"Loose.wma"), In(L"Album 2\\CD 1")});
    EXPECT_EQ(dropped.wmaFiles,
              InTree({L"Loose.wma", L"Album 2\\CD 1\\1 First.wma", L"Album 10\\Song.Wma"}));
    EXPECT_EQ(dropped.leftOut.otherFiles, 1);
}

TEST_F(Drop, ALinkDroppedByTheUserIsTaken) {
    const DroppedFiles dropped = CollectDroppedFiles({In(L"elsewhere")});
    EXPECT_EQ(dropped.wmaFiles, InTree({L"elsewhere\\Far.wma"}));
}

TEST_F(Drop, NamesThatAreGoneAreSkipped) {
    const DroppedFiles dropped = CollectDroppedFiles({In(L"gone.wma"), In(L"Loose.wma")});
    EXPECT_EQ(dropped.wmaFiles, InTree({L"Loose.wma"}));
    EXPECT_TRUE(dropped.leftOut.Nothing());
}

// The walk reaches a folder whose path is longer than the file system takes
// (on Windows beyond MAX_PATH, under Wine beyond what Linux opens): it cannot
// be listed, and is named with the error instead of vanishing.
TEST_F(Drop, AFolderThatCannotBeListedIsNamed) {
    const std::wstring deep = ExpectedEnvironment::Variable(L"VELMORA_DEEP_TREE");
    ASSERT_FALSE(deep.empty()) << "VELMORA_DEEP_TREE names the deep tree batch_tests.sh made";
    const DroppedFiles dropped = CollectDroppedFiles({deep});
    EXPECT_EQ(dropped.wmaFiles, Names{deep + L"\\Top.wma"});
    EXPECT_EQ(dropped.leftOut.otherFiles, 0);
    ASSERT_EQ(dropped.leftOut.unlistedFolders.size(), 1u);
    const UnlistedFolder& folder = dropped.leftOut.unlistedFolders.front();
    EXPECT_EQ(folder.path.rfind(deep + L"\\d", 0), 0u) << WideToUtf8(folder.path);
    EXPECT_GT(folder.path.size(), 3000u) << WideToUtf8(folder.path);
    EXPECT_NE(folder.errorCode, 0u);
}

}  // namespace
