#include <gtest/gtest.h>

#include <algorithm>

#include "history/BackLogger.h"
#include "variable/Preference.h"
#include "variable/StateFixture.h"

using History::BackLogger;

namespace {
class BackLogTest : public state_test::StoresTest {
protected:
    void SetUp() override {
        StoresTest::SetUp();
        log = std::make_unique<BackLogger>();
    }
    void TearDown() override {
        log.reset();
        StoresTest::TearDown();
    }
    void Fill(int n) {
        for (int i = log->GetCount(), end = i + n; i < end; ++i) log->AddLog("m" + std::to_string(i), "v", "s", "sc", i);
    }
    std::unique_ptr<BackLogger> log;
};
}  // namespace

TEST_F(BackLogTest, RecordLayout) {
    vars->SetString("名前", "ユイ");
    log->AddLog("今日は\n\n晴れ", "", "%name%", "HLC_D_a", 12);
    EXPECT_EQ(log->GetCount(), 1);
    // The double line feed is reduced to one line break, which is kept as "<br>" so the record
    // stays on one line.
    EXPECT_EQ(log->Buffer(), "\tユイ__heroine__\tHLC_D_a\t12\t今日は<br>晴れ\n");
    EXPECT_EQ(log->GetLength(), static_cast<int>(log->Buffer().size()));

    log->AddLog("a", "v01", "x%name%", "s", -3);  // "%name%" among other text stays
    EXPECT_EQ(log->GetCount(), 2);
    auto e = log->GetLogEntry(1);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->speaker, "x%name%");
    EXPECT_EQ(e->voice, "v01");
    EXPECT_EQ(e->line, -3);
    EXPECT_EQ(e->message, "a\n");
}

TEST_F(BackLogTest, LineFeedsNeverSplitARecord) {
    struct Case {
        const char* message;
        const char* logged;
    };
    const Case cases[] = {
        {"a\nb", "a<br>b"},
        {"a\n\nb", "a<br>b"},
        {"a\n\n\nb", "a<br><br>b"},
        {"a\n\n\n\nb", "a<br><br>b"},
        {"\n", "<br>"},
        {"a<br>b", "a<br>b"},
    };
    for (const Case& c : cases) {
        log->Clear();
        log->AddLog(c.message, "v", "s", "sc", 1);
        log->AddLog("next", "v2", "s2", "sc2", 2);
        ASSERT_EQ(log->GetCount(), 2);
        auto first = log->GetLogEntry(0);
        auto second = log->GetLogEntry(1);
        ASSERT_TRUE(first && second) << c.message;
        EXPECT_EQ(first->message, std::string(c.logged) + "\n") << c.message;
        EXPECT_EQ(second->voice, "v2") << c.message;  // the next record is still record 1
        EXPECT_EQ(second->line, 2) << c.message;
    }
}

TEST_F(BackLogTest, RangesAndEntries) {
    BackLogger::EntryList out;
    EXPECT_EQ(log->ReadLog(0, 1, out), 0);
    EXPECT_EQ(log->GetLogEntry(0), nullptr);
    Fill(4);
    EXPECT_EQ(log->ReadLog(2, 3, out), 0);
    EXPECT_TRUE(out.empty());
    Fill(1);
    ASSERT_EQ(log->ReadLog(2, 3, out), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(out[i]->message, "m" + std::to_string(i + 2) + "\n");
        EXPECT_EQ(out[i]->line, i + 2);
        EXPECT_EQ(out[i]->voice, "v");
        EXPECT_EQ(out[i]->speaker, "s");
        EXPECT_EQ(out[i]->scenario, "sc");
    }
    EXPECT_EQ(log->GetLogEntry(4)->message, "m4\n");
    EXPECT_EQ(log->GetLogEntry(5), nullptr);
    EXPECT_EQ(log->GetLogEntry(-1), nullptr);
    BackLogger::EntryList more;
    EXPECT_EQ(log->ReadLog(-1, 2, more), 0);
    EXPECT_EQ(log->ReadLog(0x7FFFFFFF, 0x7FFFFFFF, more), 0);

    // Entries already in the list keep their parts when more are read into it.
    ASSERT_EQ(log->ReadLog(0, 1, out), 4);
    EXPECT_EQ(out[0]->voice, "v");
    EXPECT_EQ(out[3]->message, "m0\n");

    log->Clear();
    EXPECT_EQ(log->GetCount(), 0);
    EXPECT_EQ(log->GetLength(), 0);
    EXPECT_EQ(log->GetLogEntry(0), nullptr);
}

TEST_F(BackLogTest, EveryFieldReadsBackAsItself) {
    // Tabs, line feeds and the escape byte itself in the voice, speaker and scenario never shift a
    // record or split it; each field reads back as it was logged, and so do the records after it.
    const std::string odd[] = {"", "\t", "\n", "a\tb\nc", "\x10", "\x10t", "\x10\x10n", "\t\x10\n\x10",
                               "x\x10", "表\t示\n"};
    for (const std::string& field : odd) {
        log->Clear();
        log->AddLog("m\tx", field, field + "s", "sc" + field, 7);
        log->AddLog("next", "v2", "s2", "sc2", 8);
        ASSERT_EQ(log->GetCount(), 2);
        // Two records, two line feeds: nothing of the first spilled into a record of its own.
        EXPECT_EQ(std::count(log->Buffer().begin(), log->Buffer().end(), '\n'), 2);
        auto first = log->GetLogEntry(0);
        auto second = log->GetLogEntry(1);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->voice, field);
        EXPECT_EQ(first->speaker, field + "s");
        EXPECT_EQ(first->scenario, "sc" + field);
        EXPECT_EQ(first->line, 7);
        EXPECT_EQ(first->message, "m\tx\n");
        EXPECT_EQ(second->voice, "v2");
        EXPECT_EQ(second->line, 8);
        EXPECT_EQ(second->message, "next\n");
    }
    // The heroine's name goes through the same writing.
    vars->SetString("名前", "ユ\tイ");
    log->Clear();
    log->AddLog("m", "", "%name%", "s", 1);
    EXPECT_EQ(log->GetLogEntry(0)->speaker, "ユ\tイ__heroine__");
    // Plain fields are written as they are.
    log->Clear();
    log->AddLog("m", "v", "s", "sc", 3);
    EXPECT_EQ(log->Buffer(), "v\ts\tsc\t3\tm\n");
}

TEST_F(BackLogTest, SplittingOddRecords) {
    // A tab inside the message stays in it.
    log->AddLog("x\ty", "no_data", "sceneback", "no_data", 0);
    auto e = log->GetLogEntry(0);
    EXPECT_EQ(e->voice, "no_data");
    EXPECT_EQ(e->speaker, "sceneback");
    EXPECT_EQ(e->line, 0);
    EXPECT_EQ(e->message, "x\ty\n");
    log->AddLog("m", "v", "s", "sc", 2147483647);
    EXPECT_EQ(log->GetLogEntry(1)->line, 2147483647);
    log->AddLog("m", "v", "s", "sc", -2147483647 - 1);
    EXPECT_EQ(log->GetLogEntry(2)->line, -2147483647 - 1);
}
