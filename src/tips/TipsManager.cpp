/*
 * Indexes the static tip table by id in a map of pointers to its rows, so lookups return the
 * table's own rows and nothing is copied or freed. Seen marks live in the system variables, not
 * here.
 */
#include "tips/TipsManager.h"

#include <algorithm>
#include <string_view>

#include "variable/SystemVariableManager.h"

namespace Tips {

TipsManager::TipsManager() {
    const Tip* table = Table();
    for (std::size_t i = 0; i < TableSize(); ++i) tips_.emplace(table[i].id, &table[i]);
}

TipsManager::~TipsManager() { tips_.clear(); }

const TipsManager::Tip* TipsManager::FindTip(const std::string& id) const {
    auto it = tips_.find(id);
    return it == tips_.end() ? nullptr : it->second;
}

void TipsManager::ListTipsByCategory(std::vector<const Tip*>& out, int category) const {
    for (const auto& [id, tip] : tips_)
        if (tip->category == category) out.push_back(tip);
    // Rows already in out are sorted in with the new ones. string_view compares bytes as unsigned,
    // so double-byte text sorts after ASCII.
    std::sort(out.begin(), out.end(),
              [](const Tip* a, const Tip* b) { return std::string_view(a->reading) < std::string_view(b->reading); });
}

std::vector<std::string> TipsManager::Ids() {
    std::vector<std::string> ids;
    ids.reserve(TableSize());
    for (std::size_t i = 0; i < TableSize(); ++i) ids.emplace_back(Table()[i].id);
    return ids;
}

void TipsManager::MarkTipSeen(const std::string& id) {
    Variable::SystemVariableManager* sys = Variable::SystemVariableManager::GetInstance();
    if (!sys) return;
    // Only a flag at 0 or below is raised, so a tip already at 2 does not drop back to 1.
    if (sys->GetSystemInt(id) <= 0) sys->SetSystemInt(id, 1);
}

}  // namespace Tips
