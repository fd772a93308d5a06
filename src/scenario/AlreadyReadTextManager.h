// Which pages of which scenario scripts the player has read, across playthroughs. A page is named
// by its script and the 0-based index of the line that opened it: a speaker line, or the line
// that opened a monologue or mobile-phone box. Kept in the system file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "utility/Singleton.h"

namespace Scenario {

class AlreadyReadTextManager : public Utility::Singleton<AlreadyReadTextManager> {
public:
    // line index -> 1 read, 0 not read
    using Lines = std::map<std::int32_t, std::uint8_t>;
    using Record = std::map<std::string, Lines>;

    // Reads a script's lines as the scenario parser counts them (one per line the archive's line
    // reader delivers); false when the script cannot be opened. Set by the composition root.
    using ScriptReader = bool (*)(const std::string& scenario, std::vector<std::string>& lines);
    static void SetScriptReader(ScriptReader reader);

    AlreadyReadTextManager() = default;
    ~AlreadyReadTextManager() override { Clear(); }

    // Records the page lines of a script the first time it is opened (nothing when it is already
    // recorded, or when it cannot be opened: it is tried again at the next open).
    void Register(const std::string& scenario);
    // The same with the script's lines at hand.
    void Register(const std::string& scenario, const std::vector<std::string>& lines);
    // Whether a raw script line opens a page that the record keeps.
    static bool IsPageLine(const std::string& line);

    void MarkRead(const std::string& scenario, int line);
    bool IsRead(const std::string& scenario, int line) const;
    void Clear() { record_.clear(); }

    // A 32-bit count of scenarios, then per scenario in ascending name order: its name, a 32-bit
    // count of lines, then {line int32, flag uint8} in ascending line order. Loading replaces the
    // record only once the whole of it has been read.
    void Serialize(platform::Archive& ar) override;
    // One record read apart from the live one (throws as Serialize does), and put in its place:
    // a file holding several records can be read whole before any of them changes.
    static Record Read(platform::Archive& ar);
    void Apply(Record record) { record_.swap(record); }

    const Record& Scenarios() const { return record_; }

private:
    Record record_;
};

}  // namespace Scenario
