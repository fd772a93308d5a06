#include "variable/SystemVariableManager.h"

#include <cstdio>

#include "tips/TipsManager.h"
#include "variable/SubScenarioTable.h"

namespace Variable {

const std::vector<std::string>& SystemVariableManager::RegisteredNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int i = 1; i <= 10; ++i) {
            char digits[8];
            std::snprintf(digits, sizeof digits, "%03d", i);
            n.push_back(std::string("Dイベグラ") + digits);
        }
        const Tips::TipsManager::Tip* tips = Tips::TipsManager::Table();
        for (std::size_t i = 0; i < Tips::TipsManager::TableSize(); ++i) n.emplace_back(tips[i].id);
        for (const char* id : {"pro02", "pro02b", "pro03", "pro04", "pro04b", "pro04c", "pro05",
                               "pro05b", "pro06", "pro06b", "pro06c", "pro07", "pro07b", "pro08",
                               "pro08b", "pro09", "pro09b", "pro10", "pro10b", "pro11"})
            n.emplace_back(id);
        for (const SubScenario& row : SubScenarioTable()) n.emplace_back(row.flag);
        return n;
    }();
    return names;
}

int SystemVariableManager::GetSystemInt(const std::string& name) const {
    std::int32_t value = 0;
    Ints.GetInt(name, value);
    return value;
}

int SystemVariableManager::GetKind(const std::string& name) const {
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
    IntCollector::Map ints = IntCollector::Read(ar);
    StringCollector::Map strings = StringCollector::Read(ar);
    Ints.Replace(std::move(ints));
    Strings.Replace(std::move(strings));
}

}  // namespace Variable
