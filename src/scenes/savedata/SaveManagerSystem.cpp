// The save manager's files outside the save format: the system file, the quick-save ring's
// clean-up and the pending thumbnail.
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/DirectXGraphics.h"
#include "io/FileManager.h"
#include "io/Invert.h"
#include "platform/archive.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/image.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenes/savedata/SaveManager.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"

namespace IO {

namespace {

// The path as the terminal shows it (UTF-8), or the raw bytes when it cannot be converted.
std::string Printable(const std::string& enginePath) {
    std::optional<std::string> disk = platform::files::ToDiskPath(enginePath);
    return disk ? *disk : enginePath;
}

// Opaque black is the transparent colour of every picture the game loads: the thumbnail keeps
// that rule, so black parts of a scene show the save screen's frame behind them.
void ApplyBlackKey(std::vector<std::uint8_t>& texels) {
    for (std::size_t i = 0; i + 3 < texels.size(); i += 4) {
        if (texels[i] == 0 && texels[i + 1] == 0 && texels[i + 2] == 0 && texels[i + 3] == 255) texels[i + 3] = 0;
    }
}

}  // namespace

void SaveProgress::Store(platform::Archive& archive) const { archive << lastSavedSlot << nextQuickSlot; }

SaveProgress::Slots SaveProgress::Read(platform::Archive& archive) {
    std::int32_t lastSaved = -1;
    std::int32_t nextQuick = SaveManager::FirstQuickSlot;
    archive >> lastSaved >> nextQuick;
    // A file name is built from each slot number, so a number that no slot has goes back to the
    // start value.
    Slots slots;
    if (lastSaved >= -1 && lastSaved < SaveManager::SlotCount) slots.lastSavedSlot = lastSaved;
    if (nextQuick >= SaveManager::FirstQuickSlot && nextQuick < SaveManager::QuickSlotEnd) {
        slots.nextQuickSlot = nextQuick;
    }
    return slots;
}

void SaveProgress::Apply(const Slots& slots) {
    lastSavedSlot = slots.lastSavedSlot;
    nextQuickSlot = slots.nextQuickSlot;
}

void SaveManager::DeleteQuickSaves() {
    progress.RestartQuickRing();
    const std::string folder = FileManager::GetUserFolder();
    if (!platform::files::IsDirectory(folder)) return;
    // Only the save files: the quick slots' thumbnails stay where they are.
    for (int slot = FirstQuickSlot; slot < QuickSlotEnd; ++slot) {
        const std::string path = folder + SlotFileName(slot);
        if (platform::files::Exists(path)) platform::files::DeleteFile(path);
    }
}

namespace {

// A system file LoadSystem could not use and that is still where it was found.
bool g_refused = false;
std::string g_notice;
bool g_writeFailureSaid = false;
bool g_lastWriteFailed = false;

std::string DamagedStamp() {
    const std::tm now = SaveManager::LocalTime();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
                  now.tm_hour, now.tm_min, now.tm_sec);
    return stamp;
}

// Renames the refused file to a new name of its own and drops the oldest set-aside files beyond
// the number kept; false when it could not be moved (it is then still in the way).
bool SetAside(const std::string& folder, std::string& movedTo) {
    const std::string name = std::string(SaveManager::SystemFileName) + SaveManager::DamagedSystemFileMark;
    const std::string base = name + DamagedStamp();
    bool moved = false;
    for (int n = 1; n <= 100 && !moved; ++n) {
        movedTo = n == 1 ? base : base + "-" + std::to_string(n);
        moved = platform::files::MoveToNewName(folder + SaveManager::SystemFileName, folder + movedTo);
    }
    if (!moved) return false;
    std::vector<std::string> kept;
    for (const std::string& file : platform::files::ListEntries(folder)) {
        if (file.compare(0, name.size(), name) == 0) kept.push_back(file);
    }
    // The stamps sort as their times do, and a "-2" after its first.
    for (std::size_t i = 0; i + SaveManager::DamagedSystemFilesKept < kept.size(); ++i) {
        if (kept[i] != movedTo) platform::files::DeleteFile(folder + kept[i]);
    }
    return true;
}

}  // namespace

bool SaveManager::SaveSystem(std::string* error) {
    g_lastWriteFailed = true;
    Variable::Preference* preference = Variable::Preference::GetInstance();
    Variable::SystemVariableManager* systemVariables = Variable::SystemVariableManager::GetInstance();
    Scenario::AlreadyReadTextManager* alreadyRead = Scenario::AlreadyReadTextManager::GetInstance();
    // A file without one of its records would replace the player's saved one with less.
    if (!preference || !systemVariables || !alreadyRead) {
        if (error) *error = "the records it holds do not exist";
        return false;
    }

    platform::Archive archive;
    preference->Serialize(archive);
    systemVariables->Serialize(archive);
    progress.Store(archive);
    alreadyRead->Serialize(archive);
    std::vector<std::uint8_t> bytes = archive.TakeBytes();
    InvertBytes(bytes.data(), bytes.size());

    const std::string folder = FileManager::GetUserFolder();
    const std::string path = folder + SystemFileName;
    auto failed = [&](const std::string& why) {
        if (error) *error = why;
        if (!g_writeFailureSaid) {
            g_notice = SystemFileWriteFailedText;
            g_writeFailureSaid = true;
        }
        return false;
    };
    if (g_refused) {
        // Defaults are never written over the player's file: it may be only unreadable for now.
        std::string movedTo;
        if (platform::files::Exists(path) && !SetAside(folder, movedTo)) {
            return failed("the system file that could not be read cannot be moved aside");
        }
        g_refused = false;
        if (!movedTo.empty()) {
            std::fprintf(stderr, "HLC: the system file that could not be used is kept as %s\n",
                         Printable(folder + movedTo).c_str());
            g_notice = SystemFileSetAsideText;
        }
    }
    std::optional<std::string> disk = platform::files::ToDiskPath(path);
    std::string why;
    if (!disk) return failed("the user folder's name cannot be used as a path");
    if (!platform::files::WriteDiskFile(*disk, bytes.data(), bytes.size(), &why, platform::files::Durability::Flushed,
                                        platform::files::Access::OwnerOnly)) {
        return failed(why);
    }
    g_lastWriteFailed = false;
    return true;
}

bool SaveManager::LoadSystem() {
    g_refused = false;
    const std::string path = FileManager::GetUserFolder() + SystemFileName;
    if (!platform::files::Exists(path)) return false;

    auto refuse = [&](const std::string& why) {
        std::fprintf(stderr, "HLC: the system file %s is not used (%s); the settings and records keep their defaults\n",
                     Printable(path).c_str(), why.c_str());
        g_refused = true;
        return false;
    };
    std::vector<std::uint8_t> bytes;
    std::string unreadable;
    if (!platform::files::ReadFile(path, bytes, SystemFileLimit, &unreadable)) {
        return refuse("it cannot be read: " + unreadable);
    }
    InvertBytes(bytes.data(), bytes.size());
    platform::Archive archive(std::move(bytes));

    // Every record is read before any is applied: a damaged file changes nothing.
    Variable::Preference::Stored settings;
    Variable::SystemVariableManager::Stored systemVariables;
    SaveProgress::Slots slots;
    Scenario::AlreadyReadTextManager::Record alreadyRead;
    try {
        settings = Variable::Preference::Read(archive);
        systemVariables = Variable::SystemVariableManager::Read(archive);
        slots = SaveProgress::Read(archive);
        alreadyRead = Scenario::AlreadyReadTextManager::Read(archive);
    } catch (const std::exception& e) {
        return refuse(e.what());
    }
    // The program never writes anything after the last record; bytes there mean a count that
    // was changed, and the records before it cannot be trusted either.
    if (archive.BytesLeft() != 0) return refuse("bytes follow the last record");

    if (Variable::Preference* preference = Variable::Preference::GetInstance()) preference->Apply(settings);
    if (Variable::SystemVariableManager* store = Variable::SystemVariableManager::GetInstance()) {
        store->Apply(std::move(systemVariables));
    }
    progress.Apply(slots);
    if (Scenario::AlreadyReadTextManager* record = Scenario::AlreadyReadTextManager::GetInstance()) {
        record->Apply(std::move(alreadyRead));
    }
    return true;
}

std::string SaveManager::TakeSystemFileNotice() {
    std::string notice;
    notice.swap(g_notice);
    return notice;
}

bool SaveManager::LastSystemWriteFailed() { return g_lastWriteFailed; }

void SaveManager::ResetSystemFileState() {
    g_refused = false;
    g_notice.clear();
    g_writeFailureSaid = false;
    g_lastWriteFailed = false;
}

bool SaveManager::CaptureThumbnail() {
    Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    if (graphics == nullptr) return false;
    std::unique_ptr<platform::gfx::Texture> capture(graphics->CaptureBackBuffer());
    if (!capture) return false;
    const int width = capture->Width();
    const int height = capture->Height();
    const int pitch = capture->Pitch();
    const std::vector<std::uint8_t> picture = capture->ReadTexels();
    capture.reset();
    if (picture.size() < static_cast<std::size_t>(pitch) * height) return false;
    std::optional<platform::image::Image> small =
        platform::image::ResampleBox(picture.data(), width, height, pitch, ThumbnailWidth, ThumbnailHeight);
    if (!small) return false;
    ApplyBlackKey(small->texels);
    std::optional<std::vector<std::uint8_t>> png =
        platform::image::EncodePng(small->texels.data(), small->width, small->height, small->width * 4);
    return png && platform::files::WriteFile(FileManager::GetUserFolder() + PendingThumbnailName, png->data(),
                                             png->size(), platform::files::Durability::Flushed,
                                             platform::files::Access::OwnerOnly);
}

}  // namespace IO
