#include <gtest/gtest.h>

#include "platform/archive.h"

#include "variable/GoodFeelingManager.h"
#include "variable/StateFixture.h"

using Variable::GoodFeelingManager;

TEST(GoodFeeling, Names) {
    EXPECT_EQ(GoodFeelingManager::VariableName(0, 0), "SMルペト好感度00");
    EXPECT_EQ(GoodFeelingManager::VariableName(7, 1), "SMオルグ好感度07");
    EXPECT_EQ(GoodFeelingManager::VariableName(10, 2), "SMベルナ好感度10");
    EXPECT_EQ(GoodFeelingManager::VariableName(0, 3), "");
    EXPECT_EQ(GoodFeelingManager::VariableName(0, -1), "");
}

using GoodFeelingTest = state_test::StoresTest;

// Affection counts in a new game and in a game loaded from its save: the store only changes
// registered names, so unregistered values would read 0 whatever the script adds.
TEST_F(GoodFeelingTest, ANewGameAndALoadedSaveCountAffection) {
    vars->SetVariable("D日数", 3);
    GoodFeelingManager::AddGoodFeeling("SMルペト好感度", 5);
    EXPECT_EQ(GoodFeelingManager::GetGoodFeeling(3, 0), 5);
    EXPECT_EQ(GoodFeelingManager::GetTotalGoodFeeling(0), 5);
    for (int day = 0; day <= 7; ++day) EXPECT_TRUE(vars->Ints.Exists(GoodFeelingManager::VariableName(day, 2)));
    vars->ResetVariables();
    EXPECT_EQ(GoodFeelingManager::GetTotalGoodFeeling(0), 0);

    // A save holds them, and loading it keeps them counting.
    GoodFeelingManager::AddGoodFeeling("SMオルグ好感度", 4);
    platform::Archive out;
    vars->Serialize(out);
    vars->ResetVariables();
    platform::Archive in(out.Bytes());
    vars->Serialize(in);
    vars->SetVariable("D日数", 2);
    GoodFeelingManager::AddGoodFeeling("SMオルグ好感度", 6);
    EXPECT_EQ(GoodFeelingManager::GetGoodFeeling(0, 1), 4);
    EXPECT_EQ(GoodFeelingManager::GetGoodFeeling(2, 1), 6);
    EXPECT_EQ(GoodFeelingManager::GetTotalGoodFeeling(1), 10);
}

TEST_F(GoodFeelingTest, DailyValuesAndTotals) {
    // A store loaded from a save can hold the affection names.
    for (int day = 0; day <= 10; ++day)
        for (int c = 0; c < 3; ++c) vars->Ints.AddInt(GoodFeelingManager::VariableName(day, c), 0);

    vars->SetVariable("D日数", 2);
    GoodFeelingManager::AddGoodFeeling("SMオルグ好感度", 5);
    GoodFeelingManager::AddGoodFeeling("SMオルグ好感度", -8);  // nothing clamps
    EXPECT_EQ(vars->GetVariable("SMオルグ好感度02"), -3);
    GoodFeelingManager::AddGoodFeeling("SMオルグ", 5);  // not a row: nothing
    GoodFeelingManager::AddGoodFeeling("", 5);

    GoodFeelingManager::SetGoodFeeling(0, 1, 10);
    GoodFeelingManager::SetGoodFeeling(7, 1, 100);
    GoodFeelingManager::SetGoodFeeling(8, 1, 1000);   // outside the total
    GoodFeelingManager::SetGoodFeeling(10, 1, 5000);  // "10" appended, outside the total
    EXPECT_EQ(vars->GetVariable("SMオルグ好感度10"), 5000);
    EXPECT_EQ(GoodFeelingManager::GetGoodFeeling(8, 1), 1000);
    EXPECT_EQ(GoodFeelingManager::GetTotalGoodFeeling(1), 10 - 3 + 100);
    EXPECT_EQ(GoodFeelingManager::GetTotalGoodFeelingByName("SMオルグ好感度"), 107);
    EXPECT_EQ(GoodFeelingManager::GetTotalGoodFeelingByName("SMオルグ好感度 "), 0);
    EXPECT_EQ(GoodFeelingManager::GetTotalGoodFeeling(0), 0);
    EXPECT_EQ(GoodFeelingManager::GetTotalGoodFeeling(3), 0);

    vars->Ints.Clear();  // no day variable: day 0
    vars->Ints.AddInt("SMベルナ好感度00", 1);
    GoodFeelingManager::AddGoodFeeling("SMベルナ好感度", 2);
    EXPECT_EQ(GoodFeelingManager::GetGoodFeeling(0, 2), 3);
}

TEST_F(GoodFeelingTest, AdditionsAndTotalsStopAtTheThirtyTwoBitLimits) {
    for (int day = 0; day <= 7; ++day) vars->Ints.AddInt(GoodFeelingManager::VariableName(day, 0), 0);
    vars->SetVariable("D日数", 1);
    GoodFeelingManager::SetGoodFeeling(1, 0, 2147483600);
    GoodFeelingManager::AddGoodFeeling("SMルペト好感度", 100);
    EXPECT_EQ(GoodFeelingManager::GetGoodFeeling(1, 0), 2147483647);
    GoodFeelingManager::SetGoodFeeling(2, 0, 5);  // a save's values past the limit in total
    EXPECT_EQ(GoodFeelingManager::GetTotalGoodFeeling(0), 2147483647);
    GoodFeelingManager::SetGoodFeeling(1, 0, -2147483647 - 1);
    GoodFeelingManager::SetGoodFeeling(2, 0, -5);
    EXPECT_EQ(GoodFeelingManager::GetTotalGoodFeeling(0), -2147483647 - 1);
    GoodFeelingManager::AddGoodFeeling("SMルペト好感度", -1);
    EXPECT_EQ(GoodFeelingManager::GetGoodFeeling(1, 0), -2147483647 - 1);
}
