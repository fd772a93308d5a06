/*
 * Pins the rules and stored bytes of the game and system variable stores. Names must be registered
 * before a write counts, a read of an unknown name leaves the default, and loading replaces the
 * whole set of names or, if the record is short, changes nothing. The tests start with the bare
 * collectors, go on to the two managers, which hold one collector for integers and one for
 * strings, and end with the sub-scenario table.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "variable/StateFixture.h"
#include "variable/SubScenarioTable.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableCollector.h"
#include "variable/VariableManager.h"

using state_test::Bytes;
using state_test::StoresTest;
using Variable::IntCollector;
using Variable::StringCollector;

TEST(VariableCollector, RegistrationBeforeUse) {
    IntCollector ints;
    EXPECT_FALSE(ints.AddInt("", 3));
    EXPECT_FALSE(ints.Exists(""));
    EXPECT_TRUE(ints.AddInt("a", 1));
    EXPECT_FALSE(ints.AddInt("a", 2));  // a second add keeps the first value
    ints.SetInt("b", 5);                // set never adds
    EXPECT_FALSE(ints.Exists("b"));
    // A preset that is neither 0 nor a stored value shows whether GetInt wrote to it.
    std::int32_t out = 77;
    ints.GetInt("b", out);
    EXPECT_EQ(out, 77);  // absent: the caller's preset stays
    ints.GetInt("a", out);
    EXPECT_EQ(out, 1);
    ints.SetInt("a", -9);
    ints.GetInt("a", out);
    EXPECT_EQ(out, -9);
    EXPECT_EQ(ints.Size(), 1u);
}

TEST(VariableCollector, StoresInAscendingByteOrderAndKeepsFirstDuplicate) {
    StringCollector strings;
    // Registered out of order; a single-byte katakana (0xB1) sorts after a double-byte kana (0x82..).
    strings.AddString("ｱ", "3");
    strings.AddString("名前", "x");
    strings.AddString("A", "");
    // Bytes compare as unsigned: A is 0x41, the kanji begins with 0x96 and the katakana is 0xB1. A
    // signed comparison would put A last.
    EXPECT_EQ(state_test::Store(strings),
              Bytes().U32(3).Str("A").Str("").Str("名前").Str("x").Str("ｱ").Str("3").Get());

    IntCollector ints;
    ints.AddInt("old", 1);
    // The record announces three entries but names k twice, so two remain and k keeps the 1 read
    // first. The load also drops old.
    state_test::Load(ints, Bytes().U32(3).Str("k").I32(1).Str("j").I32(-5).Str("k").I32(2).Get());
    EXPECT_FALSE(ints.Exists("old"));
    EXPECT_EQ(ints.Size(), 2u);
    std::int32_t v = 0;
    ints.GetInt("k", v);
    EXPECT_EQ(v, 1);
    ints.GetInt("j", v);
    EXPECT_EQ(v, -5);
}

TEST(VariableCollector, MalformedRecordsLeaveTheStoreAlone) {
    IntCollector ints;
    ints.AddInt("keep", 4);
    // The helper compares stored forms after each cut, so keep must survive even when the first
    // entry a was read whole.
    state_test::ExpectEveryTruncationRejected(ints, Bytes().U32(2).Str("a").I32(1).Str("b").I32(2).Get());
    // A count far beyond the bytes left is refused before anything is read or allocated.
    for (std::uint32_t count : {0xFFFFFFFFu, 0x7FFFFFFFu, 3u}) {
        // Even a count of 3 can be refused early: an entry takes at least 1 length byte and 4
        // value bytes, so three need 15, and 12 follow the count.
        platform::Archive ar(Bytes().U32(count).Str("a").I32(1).Str("b").I32(2).Get());
        EXPECT_THROW(ints.Serialize(ar), platform::EndOfData) << count;
    }
    // A string length beyond the bytes left.
    platform::Archive ar(Bytes().U32(1).U8(200).Get());
    EXPECT_THROW(ints.Serialize(ar), platform::EndOfData);
    EXPECT_EQ(state_test::Store(ints), Bytes().U32(1).Str("keep").I32(4).Get());
}

TEST_F(StoresTest, NewGameRegistration) {
    const auto& names = Variable::VariableManager::NewGameIntNames();
    ASSERT_EQ(names.size(), 14u);
    EXPECT_EQ(names.front(), "D日数");
    EXPECT_EQ(names[2], "Dスキンシップ01");
    EXPECT_EQ(names.back(), "CWIfResult");
    // And the affection values: three characters, days 0 to 7.
    const std::size_t registered = 14u + 3u * 8u;
    // 14 listed names and 24 affection values make 38; NewGameIntNames lists only the former.
    EXPECT_EQ(vars->Ints.Size(), registered);
    EXPECT_EQ(vars->Strings.Size(), 2u);
    for (const std::string& name : names)
        EXPECT_EQ(vars->GetVariable(name), name == "CWLastEventGraphicID" ? -1 : 0) << name;
    EXPECT_TRUE(vars->HasString("苗字"));
    EXPECT_TRUE(vars->HasString("名前"));

    vars->SetVariable("never registered", 5);
    EXPECT_EQ(vars->GetVariable("never registered"), 0);
    EXPECT_FALSE(vars->Ints.Exists("never registered"));
    vars->SetString("nor this", "x");
    EXPECT_EQ(vars->GetString("nor this"), "");
    EXPECT_EQ(vars->Ints.Size(), registered);
    EXPECT_EQ(vars->Strings.Size(), 2u);

    vars->SetVariable("D日数", 3);
    vars->SetString("名前", "ユイ");
    vars->CurrentScenario = "HLC_D_a";
    vars->ResetVariables();
    EXPECT_EQ(vars->GetVariable("D日数"), 0);
    EXPECT_EQ(vars->GetString("名前"), "");
    EXPECT_EQ(vars->GetScenarioName(), "HLC_D_a");  // reset keeps the position
}

TEST_F(StoresTest, KindsTellStringsFromAbsentNames) {
    struct Case {
        const char* name;
        int kind;
        bool isInt, isString;
    };
    // An absent name reports kind 0, the same as an integer, so GetKind alone cannot prove that a
    // name exists; HasVariable can.
    const Case cases[] = {
        {"D日数", 0, true, false},
        {"名前", 1, false, true},
        {"absent", 0, false, false},
        {"", 0, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vars->GetKind(c.name), c.kind) << c.name;
        EXPECT_EQ(vars->HasVariable(c.name, 0), c.isInt) << c.name;
        EXPECT_EQ(vars->HasVariable(c.name, 1), c.isString) << c.name;
        EXPECT_FALSE(vars->HasVariable(c.name, 2)) << c.name;
        EXPECT_EQ(vars->HasString(c.name), c.isString) << c.name;
    }
}

TEST_F(StoresTest, BlogVariablesRaiseTheirSystemFlag) {
    // The flag's name puts an S before the digits, so 07 pairs with S07, and both names must be
    // registered for the write and the flag to take effect.
    vars->Ints.AddInt("SMブログ07", 0);
    sys->Ints.AddInt("SMブログS07", 0);
    vars->SetVariable("SMブログ07", 0);  // even a write of 0 raises the flag
    EXPECT_EQ(sys->GetSystemInt("SMブログS07"), 1);
    sys->SetSystemInt("SMブログS07", 2);
    vars->SetVariable("SMブログ07", 9);
    EXPECT_EQ(sys->GetSystemInt("SMブログS07"), 2);  // only a 0 flag is raised
    EXPECT_EQ(vars->GetVariable("SMブログ07"), 9);

    // Neither name registered: nothing is created on either side.
    vars->SetVariable("SMブログ08", 1);
    EXPECT_FALSE(sys->Ints.Exists("SMブログS08"));
    EXPECT_FALSE(vars->Ints.Exists("SMブログ08"));
}

TEST_F(StoresTest, VariableStoreLayout) {
    vars->ResetVariables();
    // Clearing the registered names leaves just the few added below, which keeps the expected
    // record short.
    vars->Ints.Clear();
    vars->Strings.Clear();
    vars->Ints.AddInt("b", 2);
    vars->Ints.AddInt("a", -1);
    vars->Strings.AddString("名前", "ユイ");
    vars->CurrentScenario = "QuarnStart";
    // 258 is 0x0102, so its two low bytes differ and a swapped byte order would show.
    vars->CurrentLine = 258;
    const std::vector<std::uint8_t> expected = Bytes()
                                                   .Str("QuarnStart")
                                                   .I32(258)
                                                   .U32(2).Str("a").I32(-1).Str("b").I32(2)
                                                   .U32(1).Str("名前").Str("ユイ")
                                                   .Get();
    EXPECT_EQ(state_test::Store(*vars), expected);

    vars->ResetVariables();
    vars->CurrentScenario = "other";
    state_test::Load(*vars, expected);
    EXPECT_EQ(state_test::Store(*vars), expected);
    EXPECT_FALSE(vars->Ints.Exists("D日数"));  // after a load exactly the stored names exist

    vars->ResetVariables();
    vars->CurrentScenario = "live";
    vars->CurrentLine = 3;
    // A cut in the last string comes after the scenario, line and integers were read, so none of
    // them may be put in place until the whole record is in.
    state_test::ExpectEveryTruncationRejected(*vars, expected);
    EXPECT_EQ(vars->CurrentScenario, "live");
    EXPECT_EQ(vars->CurrentLine, 3);
}

TEST_F(StoresTest, SystemRegistrationList) {
    const auto& names = Variable::SystemVariableManager::RegisteredNames();
    // The blocks end at 10, 157, 177 and 392, which is where the indices below come from.
    ASSERT_EQ(names.size(), 10u + 147u + 20u + 215u);
    EXPECT_EQ(sys->Ints.Size(), names.size());  // every name distinct
    EXPECT_EQ(sys->Strings.Size(), 0u);
    EXPECT_EQ(names[0], "Dイベグラ001");
    EXPECT_EQ(names[1], "Dイベグラ002");
    EXPECT_EQ(names[9], "Dイベグラ010");
    EXPECT_EQ(names[10], "D辞書001");
    EXPECT_EQ(names[156], "D辞書147");
    EXPECT_EQ(names[157], "pro02");
    EXPECT_EQ(names[176], "pro11");
    EXPECT_EQ(names[177], "SMシーン回想A01");
    EXPECT_EQ(names[177 + 117], "SMサブシナリオA01");
    EXPECT_EQ(names.back(), "SMサブシナリオC11");
    for (const std::string& name : names) EXPECT_EQ(sys->GetSystemInt(name), 0) << name;

    sys->SetSystemInt("pro05", 1);
    // Unlike the game store's reset, which sets values back, this one only adds names that are
    // lacking.
    sys->ResetSystemVariables();  // names already present keep their values
    EXPECT_EQ(sys->GetSystemInt("pro05"), 1);
    EXPECT_EQ(sys->Ints.Size(), names.size());
}

TEST_F(StoresTest, SystemStoreLoadReplacesTheNames) {
    const std::vector<std::uint8_t> file =
        Bytes().U32(2).Str("Dイベグラ001").I32(1).Str("D辞書002").I32(2).U32(1).Str("s").Str("t").Get();
    // The file's two integers replace all 392 registered ones.
    state_test::Load(*sys, file);
    EXPECT_EQ(sys->Ints.Size(), 2u);
    EXPECT_EQ(sys->GetSystemInt("D辞書002"), 2);
    // A name the file lacks is gone: writes to it are ignored and it is not written back.
    sys->SetSystemInt("pro02", 1);
    EXPECT_FALSE(sys->HasVariable("pro02", 0));
    EXPECT_TRUE(sys->HasString("s"));
    EXPECT_EQ(sys->GetKind("s"), 1);
    EXPECT_EQ(state_test::Store(*sys), file);

    state_test::ExpectEveryTruncationRejected(*sys, file);
    EXPECT_EQ(sys->Ints.Size(), 2u);
}

TEST(SubScenarioTable, CountsAndEnds) {
    auto table = Variable::SubScenarioTable();
    ASSERT_EQ(table.size(), 215u);
    int groups[2][5] = {};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Variable::SubScenario& row = table[i];
        // The 215 rows are 117 of kind 0 followed by 98 of kind 1.
        EXPECT_EQ(row.kind, i < 117 ? 0 : 1) << i;
        // The range is asserted before group is used as an index, since an outside value would
        // write past the counts.
        ASSERT_GE(row.group, 0);
        ASSERT_LT(row.group, 5);
        ++groups[row.kind][row.group];
        const std::string flag = row.flag;
        const std::string banner = row.banner;
        if (row.kind == 0) {
            // rfind with position 0 can match only at the start, so it tests a prefix.
            EXPECT_EQ(flag.rfind("SMシーン回想", 0), 0u) << i;
            EXPECT_EQ(banner, "") << i;
        } else {
            // The banner repeats the flag's letter in lower case and its two digits.
            ASSERT_EQ(flag.rfind("SMサブシナリオ", 0), 0u) << i;
            std::string letterAndDigits = flag.substr(std::string("SMサブシナリオ").size());
            ASSERT_EQ(letterAndDigits.size(), 3u) << i;
            // A01 becomes a plus 01, so the banner must be ADV_a_a_sub_01.
            std::string lower(1, static_cast<char>(letterAndDigits[0] - 'A' + 'a'));
            EXPECT_EQ(banner, "ADV_a_" + lower + "_sub_" + letterAndDigits.substr(1)) << i;
        }
    }
    // The first row sums to 117 and the second to 98, the split checked above.
    const int expected[2][5] = {{19, 24, 24, 24, 26}, {36, 17, 17, 17, 11}};
    for (int k = 0; k < 2; ++k)
        for (int g = 0; g < 5; ++g) EXPECT_EQ(groups[k][g], expected[k][g]) << k << "/" << g;
    EXPECT_STREQ(table[0].flag, "SMシーン回想A01");
    EXPECT_STREQ(table[116].flag, "SMシーン回想E26");
    EXPECT_STREQ(table[117].banner, "ADV_a_a_sub_01");
    // Group 0 of kind 1 has 36 rows, so B01 sits at 117 + 36 = 153. B51 is 50 rows on at 203, and
    // the 11 C rows fill 204 to 214.
    EXPECT_STREQ(table[153].flag, "SMサブシナリオB01");
    EXPECT_STREQ(table[203].flag, "SMサブシナリオB51");  // groups 1 to 3 number on to 51
    EXPECT_STREQ(table[214].banner, "ADV_a_c_sub_11");
}
