/*
 * Turns the bytes of a save into a SaveRecord and refuses those that break the format. Parse wraps
 * the bytes in an archive and turns exceptions into a false result, while Read takes the parts in
 * file order, each one starting where the last stopped. SaveManager::Data::Serialize handles the
 * header in both directions.
 */
#include "scenes/savedata/SaveRecord.h"

#include <exception>

#include "audio/SoundManager.h"
#include "platform/archive.h"
#include "platform/mbcs.h"

namespace IO {

// Both branches must list the fields in the same order, since a value is known only by its place.
void SaveManager::Data::Serialize(platform::Archive& archive) {
    if (archive.IsStoring()) {
        archive << day << date << time << scenario << line << icon;
        return;
    }
    archive >> day >> date >> time >> scenario >> line >> icon;
}

bool SaveRecord::IsPlainFileName(const std::string& name) {
    if (name.find("..") != std::string::npos) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // A lead byte at the very end steps i past the size, which just ends the loop.
        if (platform::mbcs::IsLeadByte(c)) {
            ++i;  // the trail byte may be 0x5C and belongs to the character
            continue;
        }
        if (c == '\\' || c == '/' || c == ':') return false;
    }
    return true;
}

SaveRecord SaveRecord::Read(platform::Archive& archive) {
    SaveRecord r;
    r.header.Serialize(archive);
    r.music = Audio::SoundManager::ReadMusicRecord(archive);
    r.screen = Parts::ScreenState::Read(archive);
    // Layers 0 and 1 hold the backgrounds, stills and movies named by their file.
    for (int record = 0; record < Parts::ScreenState::RecordCount; ++record) {
        // The check goes by layer while the screen state is indexed by record, so the index is
        // mapped first.
        const int layer = Parts::ScreenState::LayerOrder[record];
        if (layer != 0 && layer != 1) continue;
        for (const Parts::ScreenState::Entry& entry : r.screen.records[record]) {
            if (!IsPlainFileName(entry.name)) throw platform::ArchiveFormatError("save: background name is a path");
        }
    }
    archive >> r.scenario >> r.line;
    r.ints = Variable::IntCollector::Read(archive);
    r.strings = Variable::StringCollector::Read(archive);
    r.effects = Effect::EffectManager::ReadSavedEffects(archive);
    if (archive.BytesLeft() != 0) throw platform::ArchiveFormatError("save: bytes after the last record");
    return r;
}

bool SaveRecord::Parse(const std::uint8_t* data, std::size_t size, SaveRecord& out, std::string* why) {
    try {
        platform::Archive archive(data, size);
        // Read throws before the assignment, so on failure out keeps what it held.
        out = Read(archive);
        return true;
    } catch (const std::exception& e) {
        if (why) *why = e.what();
        return false;
    }
}

}  // namespace IO
