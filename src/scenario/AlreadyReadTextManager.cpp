/*
 * Keeps, for each script, the indexes of its page lines with a read flag. Register must come
 * first, since it alone picks out the page lines and enters them as unread; MarkRead and IsRead
 * then only look up what is there. Serialize stores the whole record or replaces it through Read
 * and Apply.
 */
#include "scenario/AlreadyReadTextManager.h"

#include "platform/mbcs.h"

namespace Scenario {

namespace {
// Shared by the whole program; while it is null, registering by name alone does nothing.
AlreadyReadTextManager::ScriptReader scriptReader = nullptr;
const std::string SPEAKER_MARK = "＠";
const std::string MONOLOGUE_TAG = "<monologue>";
// The phone tag takes attributes, so no closing ">" is looked for.
const std::string MOBILE_PHONE_TAG = "<mobilephone";
}  // namespace

void AlreadyReadTextManager::SetScriptReader(ScriptReader reader) { scriptReader = reader; }

bool AlreadyReadTextManager::IsPageLine(const std::string& line) {
    // The speaker mark counts only at the very start of the line, while the tags may stand
    // anywhere in it.
    if (line.compare(0, SPEAKER_MARK.size(), SPEAKER_MARK) == 0) return true;
    return platform::mbcs::Find(line, MONOLOGUE_TAG) != std::string::npos ||
           platform::mbcs::Find(line, MOBILE_PHONE_TAG) != std::string::npos;
}

void AlreadyReadTextManager::Register(const std::string& scenario) {
    if (record_.count(scenario) || !scriptReader) return;
    std::vector<std::string> lines;
    if (!scriptReader(scenario, lines)) return;
    Register(scenario, lines);
}

void AlreadyReadTextManager::Register(const std::string& scenario, const std::vector<std::string>& lines) {
    // The first record wins, even one loaded from a file: registering again neither adds lines nor
    // clears flags.
    if (record_.count(scenario)) return;
    Lines recorded;
    // The bound keeps the index within the signed 32-bit key. Page lines at 0 and 2 of three give
    // {0: 0, 2: 0}.
    for (std::size_t i = 0; i < lines.size() && i <= 0x7FFFFFFF; ++i)
        if (IsPageLine(lines[i])) recorded.emplace(static_cast<std::int32_t>(i), 0);
    // A script without page lines is entered too, with an empty map, and so counts as recorded.
    record_.emplace(scenario, std::move(recorded));
}

void AlreadyReadTextManager::MarkRead(const std::string& scenario, int line) {
    auto it = record_.find(scenario);
    if (it == record_.end()) return;
    // A line that is not a recorded page is ignored, never added.
    auto at = it->second.find(line);
    if (at != it->second.end()) at->second = 1;
}

bool AlreadyReadTextManager::IsRead(const std::string& scenario, int line) const {
    auto it = record_.find(scenario);
    if (it == record_.end()) return false;
    auto at = it->second.find(line);
    return at != it->second.end() && at->second == 1;
}

void AlreadyReadTextManager::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<std::uint32_t>(record_.size());
        for (const auto& [name, lines] : record_) {
            ar << name << static_cast<std::int32_t>(lines.size());
            for (const auto& [line, flag] : lines) ar << line << flag;
        }
        return;
    }
    Apply(Read(ar));
}

AlreadyReadTextManager::Record AlreadyReadTextManager::Read(platform::Archive& ar) {
    std::uint32_t count = 0;
    ar >> count;
    // Smallest scenario: an empty name's one-byte prefix and a line count.
    if (count > ar.BytesLeft() / 5) throw platform::EndOfData();
    Record loaded;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string name;
        std::int32_t n = 0;
        ar >> name >> n;
        if (n < 0) throw platform::ArchiveFormatError("already-read record: negative line count");
        // A line entry takes 4 + 1 bytes: with 12 bytes left at most 2 fit, so a count of 3 is
        // refused before the loop.
        if (static_cast<std::uint32_t>(n) > ar.BytesLeft() / 5) throw platform::EndOfData();
        Lines lines;
        for (std::int32_t k = 0; k < n; ++k) {
            std::int32_t line = 0;
            std::uint8_t flag = 0;
            ar >> line >> flag;
            // On a repeated line index the first entry is kept, as with a repeated scenario name
            // below.
            lines.emplace(line, flag);
        }
        loaded.emplace(std::move(name), std::move(lines));
    }
    return loaded;
}

}  // namespace Scenario
