// The per-playthrough variable store: integer and string variables of the running game, the
// scenario that runs and the line a save resumes at. Registered at each new game, replaced when a
// save is loaded, written into every save.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "utility/Singleton.h"
#include "variable/GoodFeelingManager.h"
#include "variable/VariableCollector.h"

namespace Variable {

class VariableManager : public Utility::Singleton<VariableManager> {
public:
    VariableManager() = default;

    // The integer variables registered at each new game, in registration order, all at 0 (the
    // last-event-graphic id is then set to -1).
    static const std::vector<std::string>& NewGameIntNames();
    // The two string variables registered at each new game: the family and given name.
    static const std::vector<std::string>& NewGameStringNames();

    void SetVariable(const std::string& name, int value);
    int GetVariable(const std::string& name) const;
    void SetString(const std::string& name, const std::string& value);
    std::string GetString(const std::string& name) const;

    int GetKind(const std::string& name) const;
    bool HasVariable(const std::string& name, int kind) const;
    bool HasString(const std::string& name) const;

    std::string GetScenarioName() const { return CurrentScenario; }

    void InitVariables();
    // The affection values (three characters, days 0 to 7), each 0 unless already held; a new game
    // registers them. The store changes registered names only, so without them the script's
    // affection would read 0 for ever.
    void RegisterAffectionValues();
    void ResetVariables();

    // CurrentScenario, CurrentLine, the integers, the strings. Loading replaces the store only
    // once the whole record has been read.
    void Serialize(platform::Archive& ar) override;

    std::string CurrentScenario;
    std::int32_t CurrentLine = 0;
    GoodFeelingManager GoodFeeling;
    IntCollector Ints;
    StringCollector Strings;
};

}  // namespace Variable
