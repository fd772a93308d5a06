/*
 * Builds save file names from slot numbers and holds the slot counters' starting values. Both
 * names use at least two lower-case hex digits, so slot 100 gives 64.hlc and 64.hlci.
 */
#include "scenes/SaveManager.h"

#include <cstdio>

#include "io/FileManager.h"

namespace IO {

std::int32_t SaveManager::lastSavedSlot = -1;
std::int32_t SaveManager::nextQuickSlot = SaveManager::FirstQuickSlot;
std::int32_t SaveManager::backSceneCounter = -1;

std::string SaveManager::SlotFileName(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "%02x.hlc", static_cast<unsigned>(slot));
    return name;
}

std::string SaveManager::GetThumbnailPath(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "%02x.hlci", static_cast<unsigned>(slot));
    return FileManager::GetUserFolder() + name;
}

}  // namespace IO
