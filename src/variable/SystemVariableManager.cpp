/*
 * Builds the list of names the system store registers, and does lookup, reset and loading over its
 * integer and string collectors. The list is made on first use from the glossary ids and two
 * constant tables, and SetGlossaryIds rebuilds it. ResetSystemVariables must run after that call,
 * or the glossary names are not added and later writes to them are dropped.
 */
#include "variable/SystemVariableManager.h"

#include <cstdio>

#include "constants/StillHotspotTable.h"
#include "variable/SubScenarioTable.h"

namespace Variable {

namespace {

std::vector<std::string>& GlossaryIds() {
    static std::vector<std::string> ids;
    return ids;
}

std::vector<std::string> BuildNames() {
    std::vector<std::string> n;
    for (int i = 1; i <= 10; ++i) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%03d", i);
        n.push_back(std::string("Dイベグラ") + digits);
    }
    n.insert(n.end(), GlossaryIds().begin(), GlossaryIds().end());
    for (int i = 0; i < Constants::StillHotspotTable::kCount; ++i)
        n.emplace_back(Constants::StillHotspotTable::Row(i)->image);
    for (const SubScenario& row : SubScenarioTable()) n.emplace_back(row.flag);
    return n;
}

std::vector<std::string>& Names() {
    static std::vector<std::string> names = BuildNames();
    return names;
}

}  // namespace

void SystemVariableManager::SetGlossaryIds(std::vector<std::string> ids) {
    GlossaryIds() = std::move(ids);
    // The ids must be stored first, because BuildNames reads them. The vector is assigned in
    // place, so references from RegisteredNames see the new list.
    Names() = BuildNames();
}

const std::vector<std::string>& SystemVariableManager::RegisteredNames() { return Names(); }

int SystemVariableManager::GetSystemInt(const std::string& name) const {
    std::int32_t value = 0;
    Ints.GetInt(name, value);
    return value;
}

int SystemVariableManager::GetKind(const std::string& name) const {
    // An integer wins if both collectors hold the name. An absent name also gives 0, so existence
    // needs HasVariable.
    if (Ints.Exists(name)) return 0;
    return Strings.Exists(name) ? 1 : 0;
}

bool SystemVariableManager::HasVariable(const std::string& name, int kind) const {
    if (kind == 0) return Ints.Exists(name);
    if (kind == 1) return Strings.Exists(name);
    return false;
}

void SystemVariableManager::ResetSystemVariables() {
    for (const std::string& name : RegisteredNames()) Ints.AddInt(name, 0);
}

void SystemVariableManager::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        Ints.Serialize(ar);
        Strings.Serialize(ar);
        return;
    }
    // Read finishes before Apply starts, so a throw on a short record leaves both collectors
    // unchanged.
    Apply(Read(ar));
}

SystemVariableManager::Stored SystemVariableManager::Read(platform::Archive& ar) {
    Stored loaded;
    loaded.ints = IntCollector::Read(ar);
    loaded.strings = StringCollector::Read(ar);
    return loaded;
}

void SystemVariableManager::Apply(Stored stored) {
    Ints.Replace(std::move(stored.ints));
    Strings.Replace(std::move(stored.strings));
}

}  // namespace Variable
