/*
 * Checks the built-in tip table and the lookups that TipsManager runs over it. The first test
 * reads the raw rows and pins their order, ids and totals; the others build on those rows with
 * lookup by id, the sorted list of one category, and the seen marks. A mark is a system integer
 * stored under the tip's id, so that test needs the stores set up by the fixture and reads them
 * back through sys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "tips/TipsManager.h"
#include "variable/StateFixture.h"

using Tips::TipsManager;

TEST(TipsTable, CountsAndEnds) {
    ASSERT_EQ(TipsManager::TableSize(), 147u);
    const TipsManager::Tip* t = TipsManager::Table();
    int perCategory[TipsManager::CategoryCount] = {};
    std::map<std::string, int> perLabel;
    std::set<std::string> readings;
    for (std::size_t i = 0; i < TipsManager::TableSize(); ++i) {
        // Ids count from 1 while rows count from 0: row 0 must be 001 and row 146 must be 147, so
        // a row inserted in the middle means renumbering those after it.
        char id[24];
        std::snprintf(id, sizeof id, "%03zu", i + 1);
        EXPECT_EQ(std::string(t[i].id), std::string("D辞書") + id);
        // These two checks stop the test, because the category is used as an index into
        // perCategory below.
        ASSERT_GE(t[i].category, 0);
        ASSERT_LT(t[i].category, TipsManager::CategoryCount);
        if (i > 0) {
            EXPECT_GE(t[i].category, t[i - 1].category) << i;  // rows stand by kana row
        }
        ++perCategory[t[i].category];
        ++perLabel[t[i].label];
        readings.insert(t[i].reading);
        EXPECT_GT(std::strlen(t[i].word), 0u);
        EXPECT_GT(std::strlen(t[i].description), 0u);
    }
    // Duplicates collapse in the set, so 147 means that no two rows share a reading.
    EXPECT_EQ(readings.size(), 147u);
    // The loop below reads one entry per category, so a new category needs its count added here.
    const int expected[] = {24, 24, 29, 10, 4, 21, 14, 5, 10, 2, 4};
    for (int c = 0; c < TipsManager::CategoryCount; ++c) EXPECT_EQ(perCategory[c], expected[c]) << c;
    EXPECT_EQ(perLabel, (std::map<std::string, int>{{"QuarnStart", 10}, {"HLC_D_a", 10}, {"HLC_D_b", 4},
                                                    {"HLC_D_c", 49}, {"HLC_D_d", 28}, {"HLC_D_e", 20},
                                                    {"HLC_D_f", 22}, {"HLC_D_g", 4}}));
    EXPECT_EQ(t[1].category, 0);
    EXPECT_STREQ(t[1].reading, "あいどる");
    EXPECT_STREQ(t[1].word, "アイドル");
    EXPECT_STREQ(t[1].label, "HLC_D_e");
    EXPECT_STREQ(t[0].reading, "あいいろ");
    EXPECT_STREQ(t[146].id, "D辞書147");
    EXPECT_EQ(t[146].category, 10);
}

using TipsTest = state_test::StoresTest;

TEST_F(TipsTest, FindAndList) {
    TipsManager tips;
    ASSERT_NE(tips.FindTip("D辞書002"), nullptr);
    EXPECT_STREQ(tips.FindTip("D辞書002")->word, "アイドル");
    EXPECT_EQ(tips.FindTip("D辞書148"), nullptr);
    EXPECT_EQ(tips.FindTip(""), nullptr);
    EXPECT_EQ(tips.FindTip("d辞書002"), nullptr);

    std::vector<const TipsManager::Tip*> list;
    tips.ListTipsByCategory(list, 9);
    EXPECT_EQ(list.size(), 2u);
    for (int none : {11, -1}) {
        std::vector<const TipsManager::Tip*> empty;
        tips.ListTipsByCategory(empty, none);
        EXPECT_TRUE(empty.empty()) << none;
    }

    std::vector<const TipsManager::Tip*> ka;
    tips.ListTipsByCategory(ka, 1);
    ASSERT_EQ(ka.size(), 24u);
    EXPECT_TRUE(std::is_sorted(ka.begin(), ka.end(), [](auto* a, auto* b) {
        return std::string_view(a->reading) < std::string_view(b->reading);
    }));
    auto at = [&](const char* reading) {
        return std::find_if(ka.begin(), ka.end(), [&](auto* t) { return std::strcmp(t->reading, reading) == 0; }) - ka.begin();
    };
    // Byte order puts the voiced kana after the plain one, unlike the table's dictionary order.
    EXPECT_EQ(at("がんくれる"), at("かんのう") + 1);
    EXPECT_EQ(at("きいろいの"), at("がんくれる") + 1);
    const TipsManager::Tip* t = TipsManager::Table();
    // The table has these two the other way round, so the list is sorted, not just filtered from
    // the rows.
    EXPECT_STREQ(t[31].reading, "がんくれる");
    EXPECT_STREQ(t[32].reading, "かんのう");
}

TEST_F(TipsTest, MarkSeen) {
    TipsManager::MarkTipSeen("D辞書010");
    EXPECT_EQ(sys->GetSystemInt("D辞書010"), 1);
    // A value above zero is kept, while -4 below counts as unseen and becomes 1.
    sys->SetSystemInt("D辞書011", 2);
    TipsManager::MarkTipSeen("D辞書011");
    EXPECT_EQ(sys->GetSystemInt("D辞書011"), 2);
    sys->SetSystemInt("D辞書012", -4);
    TipsManager::MarkTipSeen("D辞書012");
    EXPECT_EQ(sys->GetSystemInt("D辞書012"), 1);
    TipsManager::MarkTipSeen("unregistered");
    EXPECT_FALSE(sys->Ints.Exists("unregistered"));
}
