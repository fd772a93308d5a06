// The system file (settings, system variables, the two slots, the already-read record, every byte
// inverted), the quick-save ring's clean-up and the pending thumbnail without a device.
#include <gtest/gtest.h>

#include <cstdint>
#include <cerrno>
#include <climits>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "drawing/DirectXGraphics.h"
#include "io/FileManager.h"
#include "platform/files.h"
#include "platform/files_test_hooks.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/savedata/save_progress_test_hooks.h"
#include "variable/Preference.h"
#include "variable/StateFixture.h"

namespace {

using IO::SaveManager;
using state_test::Bytes;

// The result of ToDiskPath is dereferenced unchecked, so the user folder must already map to a
// path on disk when this is called.
std::string UserDisk() { return *platform::files::ToDiskPath(IO::FileManager::GetUserFolder()); }

// A file that cannot be opened comes back as an empty vector, the same as an empty file, so
// comparisons against it need a non-empty expectation to prove the file exists.
std::vector<std::uint8_t> ReadDisk(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content of an existing file. It creates no folder and reports no failure:
// with the folder missing, nothing is written.
void WriteDisk(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// 255 - b is its own inverse (0x01 becomes 0xFE and 0xFE becomes 0x01 again), so this one helper
// both encodes and decodes. The argument is a copy; the caller's bytes stay as they were.
std::vector<std::uint8_t> Inverted(std::vector<std::uint8_t> bytes) {
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(255 - b);
    return bytes;
}

// 2026-12-27 10:45:30, local time.
std::tm Stamp() {
    // tm counts years from 1900 and months from 0, hence 126 for 2026 and 11 for December. The
    // names of files set aside are built from this stamp, so a change here must be followed in the
    // "20261227-104530" strings below.
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 27;
    t.tm_hour = 10;
    t.tm_min = 45;
    t.tm_sec = 30;
    return t;
}

// Lists folders and special files as well as regular files. Being a set, the result does not
// depend on the order in which the directory is read.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// Gives each test fresh settings and already-read records beside the stores of the base fixture, a
// fixed clock and both slot numbers at their start values. SaveSystem and LoadSystem are handed
// none of these objects, so what exists while they run decides the outcome.
class SaveSystemTest : public state_test::StoresTest {
protected:
    void SetUp() override {
        StoresTest::SetUp();
        pref = std::make_unique<Variable::Preference>();
        read = std::make_unique<Scenario::AlreadyReadTextManager>();
        // The slot numbers and the state of the system file belong to no fixture object and would
        // outlive a test. They are therefore put back both here and in TearDown; otherwise the
        // result would depend on the order of the tests.
        IO::test::SetLastSavedSlot(-1);
        IO::test::SetNextQuickSlot(SaveManager::FirstQuickSlot);
        SaveManager::ResetSystemFileState();
        SaveManager::SetLocalTimeSource(&Stamp);
        systemFile = UserDisk() + "/system.hlc";
    }
    void TearDown() override {
        SaveManager::SetLocalTimeSource(nullptr);
        SaveManager::ResetSystemFileState();
        IO::test::SetLastSavedSlot(-1);
        IO::test::SetNextQuickSlot(SaveManager::FirstQuickSlot);
        // The records created here go before the base fixture takes its stores down, the reverse
        // of SetUp.
        read.reset();
        pref.reset();
        StoresTest::TearDown();
    }

    // A state unlike the defaults in every record.
    void FillState() {
        // Any value changed from here on must be changed in FilledBytes too, which repeats this
        // state by hand.
        pref->FamilyName = "山田";
        pref->GivenName = "ミナ";
        pref->MessageSpeed = 3;
        pref->SkipMode = 1;
        pref->FullScreen = 1;
        pref->BgmVolume = 0.25;
        pref->Voice10 = 0;
        sys->Ints.Replace({{"a", 1}, {"フラグ", -2}});
        sys->Strings.Replace({{"s", "x"}});
        read->Apply({{"b", {{0, 1}, {5, 0}}}, {"a", {{3, 1}}}});
        IO::test::SetLastSavedSlot(7);
        IO::test::SetNextQuickSlot(123);
    }

    // FillState's file as its bytes read back, built by hand; counts receives the offsets of the
    // four 32-bit counts (system integers, system strings, scenarios, lines of the first).
    std::vector<std::uint8_t> FilledBytes(std::vector<std::size_t>* counts = nullptr) {
        Bytes b;
        // With one length byte and two bytes per character, each name takes 5 bytes. The numbers
        // add 10 * 4 + 3 * 8 + 10 * 4 = 104, so the settings end at offset 114.
        b.Str("山田").Str("ミナ");
        for (int v : {3, 1, 1, 1, 1, 1, 1, 0, 0, 1}) b.I32(v);
        b.F64(0.25).F64(0.5).F64(0.5);
        for (int v : {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}) b.I32(v);
        // The size before a count is appended is that count's offset. For this state the four
        // offsets are 114, 135, 151 and 157, in a file of 182 bytes.
        if (counts) counts->push_back(b.Get().size());
        b.U32(2).Str("a").I32(1).Str("フラグ").I32(-2);
        if (counts) counts->push_back(b.Get().size());
        b.U32(1).Str("s").Str("x");
        b.I32(7).I32(123);
        if (counts) counts->push_back(b.Get().size());
        b.U32(2).Str("a");
        if (counts) counts->push_back(b.Get().size());
        b.I32(1).I32(3).U8(1);
        // The line count of this second scenario is not reported in counts.
        b.Str("b").I32(2).I32(0).U8(1).I32(5).U8(0);
        return b.Get();
    }

    // Everything LoadSystem may change, in stored form.
    struct Snapshot {
        // Comparing stored bytes rather than chosen members catches a change to anything the three
        // records write out.
        std::vector<std::uint8_t> pref, sys, read;
        std::int32_t last, quick;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() {
        return {state_test::Store(*pref), state_test::Store(*sys), state_test::Store(*read), IO::SaveManager::Progress().LastSavedSlot(),
                IO::SaveManager::Progress().NextQuickSlot()};
    }

    // Held by pointer so that a test can drop a record halfway, as the one without its records
    // does.
    std::unique_ptr<Variable::Preference> pref;
    std::unique_ptr<Scenario::AlreadyReadTextManager> read;
    std::string systemFile;
};

TEST_F(SaveSystemTest, TheFileHoldsTheFiveRecordsInOrderEveryByteInverted) {
    FillState();
    ASSERT_TRUE(SaveManager::SaveSystem());
    const std::vector<std::uint8_t> expected = FilledBytes();
    // The settings record: two strings and 104 bytes of numbers.
    ASSERT_EQ(state_test::Store(*pref).size(), 1u + 4u + 1u + 4u + 104u);
    EXPECT_EQ(ReadDisk(systemFile), Inverted(expected));
    // Nothing else is left in the folder: no temporary copy beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(UserDisk())) {
        // Together with the count of 1 below this pins the folder to exactly one entry; the name
        // check alone would also pass for an empty folder.
        EXPECT_EQ(entry.path().filename(), "system.hlc");
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(SaveSystemTest, WhatIsWrittenComesBack) {
    FillState();
    ASSERT_TRUE(SaveManager::SaveSystem());
    const Snapshot saved = Take();

    // Every record is moved away from what was saved. The ASSERT_NE below guards the test itself:
    // had nothing changed, a load that does nothing would pass.
    pref->SetDefaults();
    pref->FamilyName.clear();
    sys->ResetSystemVariables();
    read->Clear();
    IO::test::SetLastSavedSlot(-1);
    IO::test::SetNextQuickSlot(100);
    ASSERT_NE(Take(), saved);

    EXPECT_TRUE(SaveManager::LoadSystem());
    EXPECT_EQ(Take(), saved);
    EXPECT_TRUE(read->IsRead("b", 0));
    EXPECT_FALSE(read->IsRead("b", 5));
    // Exactly the names of the file exist afterwards.
    EXPECT_FALSE(sys->Ints.Exists(Variable::SystemVariableManager::RegisteredNames().front()));
}

// No file is the normal state of a first start, so the load returns false but prints nothing,
// unlike a damaged file.
TEST_F(SaveSystemTest, AMissingFileChangesNothing) {
    const Snapshot before = Take();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveManager::LoadSystem());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Take(), before);
}

TEST_F(SaveSystemTest, ADamagedFileChangesNothingAndIsReportedOnce) {
    std::vector<std::size_t> counts;
    // The state in memory is still the default one while the file holds FillState's values, so a
    // load that applied even one record before finding the damage would show up in the snapshot.
    const std::vector<std::uint8_t> valid = FilledBytes(&counts);
    const Snapshot before = Take();

    // Cut at every byte.
    for (std::size_t n = 0; n < valid.size(); ++n) {
        // Inversion works byte by byte, so the inverted prefix equals the prefix of the inverted
        // file. n = 0 gives an empty file, which counts as damaged and not as missing.
        WriteDisk(systemFile, Inverted({valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(n)}));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(SaveManager::LoadSystem()) << "cut at " << n;
        const std::string said = testing::internal::GetCapturedStderr();
        // First and last position agree when the text occurs once, but also when it does not occur
        // at all; the next check rules out the latter.
        EXPECT_EQ(said.find("system file"), said.rfind("system file")) << said;
        EXPECT_NE(said.find("system file"), std::string::npos) << "cut at " << n;
        // An assertion that stops the test, because after one stray change every later comparison
        // would fail too.
        ASSERT_EQ(Take(), before) << "cut at " << n;
    }

    // Every count one more, one less and with its top bit set.
    for (std::size_t at : counts) {
        // The additions wrap at 32 bits, so 0xFFFFFFFF subtracts one. A count of 2 becomes 3, 1
        // and 0x80000002; a count of 1 becomes 2, 0 and 0x80000001.
        for (std::uint32_t change : {1u, 0xFFFFFFFFu, 0x80000000u}) {
            std::vector<std::uint8_t> bad = valid;
            std::uint32_t count = 0;
            // Counts are stored low byte first: 02 00 00 00 is 2. The loop below writes the
            // changed count back in the same order.
            for (int i = 0; i < 4; ++i) count |= std::uint32_t(bad[at + i]) << (8 * i);
            count += change;
            for (int i = 0; i < 4; ++i) bad[at + i] = static_cast<std::uint8_t>(count >> (8 * i));
            WriteDisk(systemFile, Inverted(bad));
            testing::internal::CaptureStderr();
            EXPECT_FALSE(SaveManager::LoadSystem()) << "count at " << at << " changed by " << change;
            // The text is not examined, but the capture has to be ended before the next round can
            // begin another.
            testing::internal::GetCapturedStderr();
            ASSERT_EQ(Take(), before) << "count at " << at << " changed by " << change;
        }
    }

    // Not inverted: the bytes as they are make no file.
    WriteDisk(systemFile, valid);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveManager::LoadSystem());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Take(), before);

    // The whole file, inverted, is taken.
    WriteDisk(systemFile, Inverted(valid));
    // The control for everything above: the hand-built bytes do load, so the refusals came from
    // the damage and not from a mistake in FilledBytes.
    EXPECT_TRUE(SaveManager::LoadSystem());
    EXPECT_EQ(pref->FamilyName, "山田");
}

TEST_F(SaveSystemTest, SlotNumbersThatNameNoFileAreTakenAsTheStart) {
    struct Case {
        std::int32_t last, quick, wantLast, wantQuick;
    };
    // The last slot may be -1 or 0 to 99, the quick slot 100 to 199; anything else becomes -1 or
    // 100. The rows take both edges of each range and the values just past them. In the final row
    // 5 survives beside INT32_MIN, so each number is judged by itself.
    const Case cases[] = {
        {-1, 100, -1, 100}, {0, 199, 0, 199},      {99, 150, 99, 150},   {100, 99, -1, 100},
        {-2, 200, -1, 100}, {0x7FFFFFFF, -1, -1, 100}, {5, INT32_MIN, 5, 100},
    };
    for (const Case& c : cases) {
        IO::test::SetLastSavedSlot(c.last);
        IO::test::SetNextQuickSlot(c.quick);
        pref->MessageSpeed = 0;
        ASSERT_TRUE(SaveManager::SaveSystem());
        // 42 and 142 are valid but expected by no row, so a load that left the slots alone could
        // not pass.
        IO::test::SetLastSavedSlot(42);
        IO::test::SetNextQuickSlot(142);
        pref->MessageSpeed = 3;
        EXPECT_TRUE(SaveManager::LoadSystem());
        EXPECT_EQ(IO::SaveManager::Progress().LastSavedSlot(), c.wantLast) << c.last;
        EXPECT_EQ(IO::SaveManager::Progress().NextQuickSlot(), c.wantQuick) << c.quick;
        EXPECT_EQ(pref->MessageSpeed, 0);  // the rest of the file is used
    }
}

TEST_F(SaveSystemTest, WithoutItsRecordsNoFileIsWritten) {
    // One missing record is enough: the save is refused as a whole instead of writing a file with
    // a gap.
    read.reset();
    EXPECT_FALSE(SaveManager::SaveSystem());
    EXPECT_FALSE(std::filesystem::exists(systemFile));
}

TEST_F(SaveSystemTest, AFailedWriteReturnsFalse) {
    // A folder where the file belongs cannot be replaced (by root either).
    std::filesystem::create_directories(systemFile + "/inside");
    // The entry inside keeps the folder from being empty, and the check below shows that the
    // failed save did not clear it away either.
    EXPECT_FALSE(SaveManager::SaveSystem());
    EXPECT_TRUE(std::filesystem::is_directory(systemFile + "/inside"));
    for (const auto& entry : std::filesystem::directory_iterator(UserDisk())) {
        EXPECT_EQ(entry.path().filename(), "system.hlc");  // no temporary file left behind
    }
}

TEST_F(SaveSystemTest, AFileThatCouldNotBeUsedIsSetAsideBeforeTheFirstWriteAndSaidOnce) {
    platform::files::test::ScopedHooks hooks;
    const std::string user = UserDisk();
    const std::vector<std::uint8_t> damaged = {1, 2, 3};
    const std::vector<std::uint8_t> good = Inverted(FilledBytes());
    // Damaged, unreadable (mode 000 stands as a refused read: root reads any mode) and not a file.
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string keptAs;
    };
    const std::string base = "system.hlc.damaged-20261227-104530";
    // The cases run in this order on one folder. The clock stands still, so each file set aside
    // finds the earlier names taken and gets the next suffix: none, then -2, then -3.
    const Case cases[] = {
        {"damaged", [&] { WriteDisk(systemFile, damaged); }, base},
        {"unreadable",
         [&] {
             WriteDisk(systemFile, good);
             // Only reads of the system file itself are refused; 0 lets every other path through.
             platform::files::test::FailReads(
                 [](const std::string& path) { return path.ends_with("/system.hlc") ? EACCES : 0; });
         },
         base + "-2"},
        {"a FIFO",
         [&] {
             // The previous round left a newly saved system file here, and mkfifo fails on a name
             // that exists.
             std::filesystem::remove(systemFile);
             // Opening a FIFO for reading normally waits for a writer, so a load that simply
             // opened it would hang here rather than fail.
             ASSERT_EQ(::mkfifo(systemFile.c_str(), 0600), 0);
         },
         base + "-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(SaveManager::LoadSystem());
        // Reads work again before the save, yet the file must still be set aside: what counts is
        // that the load could not use it, not whether it could be read now.
        platform::files::test::FailReads(nullptr);
        EXPECT_EQ(pref->FamilyName, "");  // the defaults stay
        EXPECT_EQ(SaveManager::TakeSystemFileNotice(), "");  // nothing to say before anything is written

        ASSERT_TRUE(SaveManager::SaveSystem());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.keptAs), std::string::npos) << said;
        // symlink_status looks only at the entry itself, which suits the FIFO: nothing has to be
        // opened.
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(user + "/" + c.keptAs)));
        // Taking the notice clears it, so the second call returns an empty string. Each further
        // file set aside brings the notice again.
        EXPECT_EQ(SaveManager::TakeSystemFileNotice(), SaveManager::SystemFileSetAsideText);
        EXPECT_EQ(SaveManager::TakeSystemFileNotice(), "");
        // The next writes replace the new file as usual.
        ASSERT_TRUE(SaveManager::SaveSystem());
        EXPECT_EQ(SaveManager::TakeSystemFileNotice(), "");
    }
    EXPECT_EQ(ReadDisk(user + "/" + base), damaged);
    EXPECT_EQ(ReadDisk(user + "/" + base + "-2"), good);  // a good file only unreadable is kept whole
    // Exactly one file per case: the second save in each round set nothing aside.
    EXPECT_EQ(Names(user), (std::set<std::string>{"system.hlc", base, base + "-2", base + "-3"}));

    // Of the files set aside the newest three stay.
    const std::string older = "system.hlc.damaged-20250101-000000";
    // This file is written after the others were, yet it is among those removed, so age is judged
    // by the stamp in the name and not by the file's time on disk.
    WriteDisk(user + "/" + older, damaged);
    WriteDisk(systemFile, damaged);
    testing::internal::CaptureStderr();
    // The load has to come first, since it is what finds the file unusable; its result is already
    // covered above.
    SaveManager::LoadSystem();
    ASSERT_TRUE(SaveManager::SaveSystem());
    testing::internal::GetCapturedStderr();
    // Five files were there at the peak: the one from 2025, the plain name, -2, -3 and the new -4.
    // The two oldest went.
    EXPECT_EQ(Names(user), (std::set<std::string>{"system.hlc", base + "-2", base + "-3", base + "-4"}));
}

TEST_F(SaveSystemTest, AFileThatCannotBeSetAsideIsNeverWrittenOver) {
    const std::string user = UserDisk();
    // Every name it could be given is taken.
    const std::string base = user + "/system.hlc.damaged-20261227-104530";
    WriteDisk(base, {});
    // With the plain name this takes 100 names, -2 to -100, after which the search for a free one
    // gives up. Empty files do, as only the names matter.
    for (int n = 2; n <= 100; ++n) WriteDisk(base + "-" + std::to_string(n), {});
    WriteDisk(systemFile, {9, 9});
    testing::internal::CaptureStderr();
    SaveManager::LoadSystem();
    testing::internal::GetCapturedStderr();
    std::string why;
    EXPECT_FALSE(SaveManager::SaveSystem(&why));
    EXPECT_NE(why.find("moved aside"), std::string::npos) << why;
    // The bytes are still the unusable ones: losing the new settings is preferred to destroying a
    // file that might be recovered.
    EXPECT_EQ(ReadDisk(systemFile), (std::vector<std::uint8_t>{9, 9}));
    EXPECT_TRUE(SaveManager::LastSystemWriteFailed());
    EXPECT_EQ(SaveManager::TakeSystemFileNotice(), SaveManager::SystemFileWriteFailedText);
}

TEST_F(SaveSystemTest, AFailedWriteIsSaidOnceAndLeavesTheFileAsItWas) {
    platform::files::test::ScopedHooks hooks;
    ASSERT_TRUE(SaveManager::SaveSystem());
    const std::vector<std::uint8_t> before = ReadDisk(systemFile);
    EXPECT_FALSE(SaveManager::LastSystemWriteFailed());
    // A full disk (the tests may run as root, for whom no folder is read-only).
    platform::files::test::FailWrites([](const std::string&) { return ENOSPC; });
    // Memory now differs from the file, so unchanged bytes afterwards prove that the failed save
    // did not touch it.
    FillState();
    std::string why;
    EXPECT_FALSE(SaveManager::SaveSystem(&why));
    EXPECT_NE(why.find("No space left"), std::string::npos) << why;
    EXPECT_TRUE(SaveManager::LastSystemWriteFailed());
    EXPECT_EQ(ReadDisk(systemFile), before);
    EXPECT_EQ(SaveManager::TakeSystemFileNotice(), SaveManager::SystemFileWriteFailedText);
    // Said once a session, however often it fails.
    EXPECT_FALSE(SaveManager::SaveSystem());
    // Only the notice is limited to once; the second save still returned false.
    EXPECT_EQ(SaveManager::TakeSystemFileNotice(), "");
    platform::files::test::FailWrites(nullptr);
    ASSERT_TRUE(SaveManager::SaveSystem());
    // The flag follows the latest write, so one success clears it.
    EXPECT_FALSE(SaveManager::LastSystemWriteFailed());
    // A failed write leaves no temporary copy, and it does not mark the good file as unusable, so
    // nothing was set aside.
    EXPECT_EQ(Names(UserDisk()), std::set<std::string>{"system.hlc"});
}

TEST_F(SaveSystemTest, TheFileIsTheOwnersAlone) {
    std::filesystem::create_directories(UserDisk());
    WriteDisk(systemFile, {});
    // The file starts out readable by others, so the test shows that a save does not carry over
    // the old mode. chmod sets it exactly, whatever the umask.
    ASSERT_EQ(::chmod(systemFile.c_str(), 0644), 0);
    ASSERT_TRUE(SaveManager::SaveSystem());
    struct stat st {};
    ASSERT_EQ(::stat(systemFile.c_str(), &st), 0);
    // The mask drops the file type bits, which st_mode holds as well.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SaveSystemTest, DeletingTheQuickSavesLeavesTheirThumbnailsAndTheSlots) {
    const std::string user = UserDisk();
    // Slot files are named by their number in two hex digits. The quick slots 100 to 199 are 64 to
    // c7, so 63 (99) and c8 (200) lie just outside and must stay, as must the .hlci files within
    // the range.
    const std::vector<std::string> kept = {"00.hlc", "00.hlci", "63.hlc", "63.hlci", "64.hlci", "c7.hlci",
                                           "c8.hlc", "system.hlc", "thumbnail.hle"};
    // Both ends of the range, 100 and 199, with 101 and 159 between. The gaps show that a missing
    // quick save does not stop the deletion.
    const std::vector<std::string> gone = {"64.hlc", "65.hlc", "9f.hlc", "c7.hlc"};
    for (const auto& name : kept) WriteDisk(user + "/" + name, {1});
    for (const auto& name : gone) WriteDisk(user + "/" + name, {1});
    // Any value but 100 would do; it makes the return to the first quick slot visible.
    IO::test::SetNextQuickSlot(160);

    SaveManager::DeleteQuickSaves();
    EXPECT_EQ(IO::SaveManager::Progress().NextQuickSlot(), 100);
    for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(user + "/" + name)) << name;
    for (const auto& name : gone) EXPECT_FALSE(std::filesystem::exists(user + "/" + name)) << name;
}

TEST(SaveThumbnail, NoBackBufferWritesNothing) {
    const std::string path = UserDisk() + "/thumbnail.hle";
    EXPECT_FALSE(SaveManager::CaptureThumbnail());  // no device holder
    // CaptureThumbnail takes no argument, so the object only has to exist. That is why the check
    // without a holder has to run before this line.
    Drawing::DirectXGraphics graphics;              // a holder without a device
    EXPECT_FALSE(SaveManager::CaptureThumbnail());
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
