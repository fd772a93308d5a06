// Every file the game keeps for the player, in the user folder:
//
//   "00.hlc" .. "63.hlc"     save slots 0..99, each with its thumbnail "00.hlci" .. "63.hlci"
//   "64.hlc" .. "c7.hlc"     the quick-save ring, slots 100..199, deleted when the program ends
//   "SceneBack\00.hlc" ...   one state per logged page, for going back from the backlog
//   "thumbnail.hle"          the picture the next save gets (PNG, 156 x 88)
//   "system.hlc"             settings, system variables, the last slot saved, the next quick
//                            slot and the already-read record
//
// A save slot, a quick save and a scene-back state share one format: the header (Data), the
// playing music, the screen-state block of the scenario screen, the per-playthrough variables and
// the persistent effects. The .hlc files are stored with every byte inverted.
//
// Writing replaces a file atomically inside the user folder, which is private to the user (mode
// 0700): a crash never leaves half a file, and a failed write changes nothing. Loading reads and
// checks every record of a file before it applies any; a truncated or damaged file changes
// nothing in the running game and reports failure.
//
// No instance: static operations, main thread only; what they keep between calls is one
// SaveProgress.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace platform {
class Archive;
}
namespace Scenes {
class Scene;
class SceneManager;
}

namespace IO {

class SaveProgress;
struct SaveProgressTestAccess;

class SaveManager {
public:
    static constexpr int SlotCount = 100;         // slots 0..99
    static constexpr int FirstQuickSlot = 100;    // the quick-save ring, 100..199
    static constexpr int QuickSlotEnd = 200;
    static constexpr const char* SceneBackFolder = "SceneBack";
    static constexpr const char* PendingThumbnailName = "thumbnail.hle";
    static constexpr const char* SystemFileName = "system.hlc";
    static constexpr int ThumbnailWidth = 156;
    static constexpr int ThumbnailHeight = 88;
    // The most a file of each kind may hold when it is read: far more than the game ever writes,
    // so that whatever stands at the name instead (a device, a huge file) is refused before it
    // fills the memory.
    static constexpr std::uint64_t SaveFileLimit = std::uint64_t{16} << 20;
    static constexpr std::uint64_t SystemFileLimit = std::uint64_t{16} << 20;
    static constexpr std::uint64_t ThumbnailLimit = std::uint64_t{1} << 20;
    // A system file that could not be used is kept beside the new one as "system.hlc.damaged-"
    // + its local time "yyyymmdd-hhmmss" (and "-2", "-3" ... when that name is taken); the newest
    // ones of this many are kept.
    static constexpr const char* DamagedSystemFileMark = ".damaged-";
    static constexpr int DamagedSystemFilesKept = 3;
    // The yes/no box's words when a system file had to be set aside, and when one could not be
    // written; the title says each at most once.
    static constexpr const char* SystemFileSetAsideText =
        "システムデータが読めず、<br>初期設定で始めます。<br>元のデータは残しました。";
    static constexpr const char* SystemFileWriteFailedText = "システムデータを<br>保存できませんでした。";
    static constexpr const char* SystemFileNoticeId = "SystemFileNotice";

    // The header of a save-format file; the save screens read it to show a slot. A new one has
    // all numbers 0 and an empty scenario.
    class Data {
    public:
        virtual ~Data() = default;
        // Stores or loads the six fields in their order.
        virtual void Serialize(platform::Archive& archive);

        std::int32_t day = 0;   // "D日数" when saved
        std::int32_t date = 0;  // local date, yyyymmdd
        std::int32_t time = 0;  // local time, hhmm
        std::string scenario;   // the script that ran
        std::int32_t line = 0;  // the 0-based line to resume at
        std::int32_t icon = 0;  // picture of the slot: 1, 3, 5, 7 or 11
    };

    // Where saving stands (the last saved slot, the quick ring, the scene-back numbering); only
    // the save manager's operations move it.
    static const SaveProgress& Progress();
    // The last saved slot once its header has been read: a slot whose header cannot be read is
    // forgotten (-1), so no page marks a save that is not there.
    static std::int32_t VerifiedLastSavedSlot();

    // "%02x" of the slot + ".hlc", and the thumbnail's full path ("%02x" + ".hlci").
    static std::string SlotFileName(int slot);
    static std::string GetThumbnailPath(int slot);
    // The picture number a new header gets for a day and a route.
    static std::int32_t IconFor(std::int32_t day, std::int32_t route);

    // Writes the save format of the running game to folder + fileName. scene: the scenario screen,
    // or a screen opened over it (its previous scene is then used). False when nothing was
    // written; the file is then as it was. Scene-back files, cleared whenever the title comes, are not
    // flushed to the disk (durable false): the page turn that writes them stays short.
    static bool WriteSaveFile(const std::string& folder, const std::string& fileName, Scenes::Scene* scene,
                              bool durable = true);
    // Reads a save-format file into the running game and resumes the script at its line (see the
    // voice back-up rule in the source). clearBackLog: the backlog and the scene-back states are
    // emptied. False, with nothing changed, when the file is missing, truncated or damaged.
    static bool RestoreState(Data& header, const std::string& fileName, const std::string& folder,
                             Scenes::Scene* scene, bool clearBackLog);

    // Whether the slot file exists; slots 0..99 also need their thumbnail, and a slot file or a
    // thumbnail found without the other is deleted.
    static bool SlotExists(int slot);
    // Saves into a slot (0..99 or a quick slot) with the pending thumbnail beside it; moves the
    // last saved slot or the quick ring on only when the save was written. A numbered slot needs
    // the thumbnail: without one nothing is written and the answer is false.
    // The slot file and its thumbnail are replaced together: a write that fails (a full disk)
    // leaves both as they were.
    static bool SaveToSlot(int slot, Scenes::Scene* scene);
    // The pending thumbnail from the picture now in the back buffer. False when there is none.
    static bool CaptureThumbnail();
    // Only the header of a slot; false when the slot does not exist or its header cannot be read.
    static bool LoadSlotHeader(int slot, Data& header);
    // Only the header of a slot file, whether or not its thumbnail is there; deletes nothing, so
    // a page of slots can be looked at without losing a save. False when it cannot be read.
    static bool ReadSlotHeader(int slot, Data& header);
    // Loads a slot (the thumbnail is not required), emptying the backlog and the scene-back states.
    static bool LoadSlot(int slot, Data& header, Scenes::Scene* scene);
    // Whether the slot's file reads whole and parses, without applying it or touching any other
    // file (a slot without its thumbnail is kept): a loader asks before it changes anything.
    static bool CanLoadSlot(int slot);

    // Writes the next scene-back state; its number is taken before it is written, so the backlog
    // entries and the states stay numbered together even when a write fails.
    static bool PushBackScene(Scenes::Scene* scene);
    // Loads scene-back state index; the backlog and the other states stay.
    static bool LoadBackScene(int index, Data& header, Scenes::Scene* scene);
    // Whether scene-back state index reads whole and parses, without applying it.
    static bool CanLoadBackScene(int index);
    // Deletes every scene-back state and restarts the numbering.
    static void ClearBackScenes();

    // Makes the message windows store a scene-back state of the scenario screen (the manager's
    // current scene, or the scene below it) each time they log a page. Null takes the hook away.
    static void InstallSceneBackHook(Scenes::SceneManager* manager);

    // The local time a new header is dated with; null goes back to the system's clock.
    using LocalTimeSource = std::tm (*)();
    static void SetLocalTimeSource(LocalTimeSource source);
    static std::tm LocalTime();

    // Deletes the quick saves (not their thumbnails) and restarts the ring at 100.
    static void DeleteQuickSaves();
    // Writes the system file (0600). A file that LoadSystem refused is never written over: it is
    // first renamed aside (see DamagedSystemFileMark), and when that fails nothing is written.
    // False when nothing was written; error (when given, UTF-8) then says why.
    static bool SaveSystem(std::string* error = nullptr);
    // Reads the system file when it exists; one that cannot be read or is damaged is said on
    // standard error, changes nothing (every record keeps what it had) and is set aside by the next
    // SaveSystem. False when there was nothing to read or it could not be used.
    static bool LoadSystem();
    // What the yes/no box should tell the player about the system file, once: that a file was set
    // aside, or that a write failed (the first failure of the session). Empty when nothing is to
    // be said; taking it clears it.
    static std::string TakeSystemFileNotice();
    // Whether the last SaveSystem wrote nothing.
    static bool LastSystemWriteFailed();
    // Back to a fresh session's state: no file refused, nothing to say, no failure said (tests).
    static void ResetSystemFileState();

private:
    friend struct SaveProgressTestAccess;
    static SaveProgress progress;
};

// The save manager's progress between its operations. The system file keeps the two slots (the
// last saved slot, then the next quick slot, each a 32-bit value); the scene-back counter lives
// only as long as the states it numbers.
class SaveProgress {
public:
    // The two slots as the system file holds them.
    struct Slots {
        std::int32_t lastSavedSlot = -1;
        std::int32_t nextQuickSlot = SaveManager::FirstQuickSlot;
    };

    SaveProgress() = default;
    SaveProgress(std::int32_t lastSaved, std::int32_t nextQuick, std::int32_t backScenes)
        : lastSavedSlot(lastSaved), nextQuickSlot(nextQuick), backSceneCounter(backScenes) {}

    // The slot 0..99 saved last, -1 for none.
    std::int32_t LastSavedSlot() const { return lastSavedSlot; }
    // The quick slot the next quick save writes, 100..199.
    std::int32_t NextQuickSlot() const { return nextQuickSlot; }
    // The number of the last scene-back state written, -1 for none.
    std::int32_t BackSceneCounter() const { return backSceneCounter; }

    // A save was written to slot: a numbered slot becomes the last saved one, a quick slot moves
    // the ring on past it (from 199 back to 100).
    void SlotSaved(int slot);
    void ForgetLastSaved() { lastSavedSlot = -1; }
    void RestartQuickRing() { nextQuickSlot = SaveManager::FirstQuickSlot; }
    // The number of the next scene-back state, taken whether or not the state is then written.
    std::int32_t TakeBackSceneNumber() { return ++backSceneCounter; }
    void RestartBackScenes() { backSceneCounter = -1; }

    // The system file's record: both slots, in that order.
    void Store(platform::Archive& archive) const;
    // Reads the record; a slot no file can be named for (a damaged file) reads as its start value.
    static Slots Read(platform::Archive& archive);
    void Apply(const Slots& slots);

private:
    std::int32_t lastSavedSlot = -1;
    std::int32_t nextQuickSlot = SaveManager::FirstQuickSlot;
    std::int32_t backSceneCounter = -1;
};

}  // namespace IO
