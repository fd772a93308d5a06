/*
 * Holds the running game's variables in two collectors and fills them for a new game or from a
 * save. ResetVariables clears and calls InitVariables, which adds the fixed names and the
 * affection values; from then on the setters change existing names and ignore others. Writing a
 * blog variable also reaches into the system store, the one link between the two stores here.
 */
#include "variable/VariableManager.h"

#include "constants/BlogPrefix.h"
#include "variable/GoodFeelingManager.h"
#include "variable/SystemVariableManager.h"

namespace Variable {

namespace {
// One flag per touch hotspot of the click state, the first column of its hotspot table.
const std::vector<std::string>& TouchHotspotNames() {
    static const std::vector<std::string> names = {
        "Dスキンシップ01", "Dスキンシップ02", "Dスキンシップ03", "Dスキンシップ04", "Dスキンシップ05",
        "Dスキンシップ06", "Dスキンシップ07", "Dスキンシップ08", "Dスキンシップ09",
    };
    return names;
}
}  // namespace

const std::vector<std::string>& VariableManager::NewGameIntNames() {
    static const std::vector<std::string> names = {
        "D日数",
        "Dシナリオ01",
        "Dスキンシップ01", "Dスキンシップ02", "Dスキンシップ03", "Dスキンシップ04", "Dスキンシップ05",
        "Dスキンシップ06", "Dスキンシップ07", "Dスキンシップ08", "Dスキンシップ09",
        "CWLastEventGraphicID",
        "CWJumpButtonDisable",
        "CWIfResult",
    };
    return names;
}

const std::vector<std::string>& VariableManager::NewGameStringNames() {
    static const std::vector<std::string> names = {"苗字", "名前"};
    return names;
}

void VariableManager::SetVariable(const std::string& name, int value) {
    // A blog variable also marks its blog entry as unlocked in the system flags, whatever the
    // value written.
    const std::string& prefix = Constants::BLOG_PREFIX;
    // A name equal to the prefix alone also matches.
    if (name.size() >= prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
        if (SystemVariableManager* sys = SystemVariableManager::GetInstance()) {
            // The flag puts an S between prefix and rest: with prefix P, the name P05 gives PS05.
            std::string flag = prefix + "S" + name.substr(prefix.size());
            // SetInt does not add names, so a flag missing from the system store stays missing,
            // although GetSystemInt reads it as 0.
            if (sys->GetSystemInt(flag) == 0) sys->Ints.SetInt(flag, 1);
        }
    }
    Ints.SetInt(name, value);
}

int VariableManager::GetVariable(const std::string& name) const {
    std::int32_t value = 0;
    Ints.GetInt(name, value);
    return value;
}

void VariableManager::SetString(const std::string& name, const std::string& value) { Strings.SetString(name, value); }

std::string VariableManager::GetString(const std::string& name) const {
    std::string value;
    Strings.GetString(name, value);
    return value;
}

int VariableManager::GetKind(const std::string& name) const {
    if (Ints.Exists(name)) return 0;
    return Strings.Exists(name) ? 1 : 0;
}

bool VariableManager::HasVariable(const std::string& name, int kind) const {
    if (kind == 0) return Ints.Exists(name);
    if (kind == 1) return Strings.Exists(name);
    return false;
}

bool VariableManager::HasString(const std::string& name) const { return Strings.Exists(name); }

void VariableManager::InitVariables() {
    for (const std::string& name : NewGameIntNames()) Ints.AddInt(name, 0);
    // Must follow the loop above, since a set on an absent name is dropped. Unlike the adds, it
    // overwrites a value already held.
    SetVariable("CWLastEventGraphicID", -1);
    for (const std::string& name : NewGameStringNames()) Strings.AddString(name, "");
    // The hotspot flags are already among the integers above; adding them again changes nothing.
    for (const std::string& name : TouchHotspotNames()) Ints.AddInt(name, 0);
    RegisterAffectionValues();
}

void VariableManager::RegisterAffectionValues() {
    for (int character = 0; character < GoodFeelingManager::CharacterCount; ++character) {
        // The last day is included: days 0 to 7 for three characters make 24 names.
        for (int day = 0; day <= GoodFeelingManager::TotalLastDay; ++day) {
            Ints.AddInt(GoodFeelingManager::VariableName(day, character), 0);
        }
    }
}

void VariableManager::ResetVariables() {
    // Adding keeps the value of a name already present, so without clearing first the old
    // playthrough's values would survive. CurrentScenario and CurrentLine are not reset here.
    Ints.Clear();
    Strings.Clear();
    InitVariables();
}

void VariableManager::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar << CurrentScenario << CurrentLine;
        Ints.Serialize(ar);
        Strings.Serialize(ar);
        return;
    }
    // Everything is read into locals, in the order it was stored, and the members change only
    // after the last read. A throw in between leaves the running game as it was.
    std::string scenario;
    std::int32_t line = 0;
    ar >> scenario >> line;
    IntCollector::Map ints = IntCollector::Read(ar);
    StringCollector::Map strings = StringCollector::Read(ar);
    CurrentScenario = std::move(scenario);
    CurrentLine = line;
    Ints.Replace(std::move(ints));
    Strings.Replace(std::move(strings));
}

}  // namespace Variable
