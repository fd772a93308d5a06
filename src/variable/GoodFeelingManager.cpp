/*
 * Turns a character and a day into a variable name and reads or writes that entry in
 * VariableManager, where the values live. Callers name a character by index or by prefix; a prefix
 * is first looked up to get its index. Without a variable store, or with an unknown character,
 * reads give 0 and writes do nothing.
 */
#include "variable/GoodFeelingManager.h"

#include <cstdio>
#include <limits>

#include "variable/VariableManager.h"

namespace Variable {

namespace {
const std::string DAY_VARIABLE = "D日数";
}

const std::array<std::string, GoodFeelingManager::CharacterCount>& GoodFeelingManager::Prefixes() {
    // A prefix's position here is the character index used throughout, so reordering the list
    // would redirect every index to another character's values.
    static const std::array<std::string, CharacterCount> prefixes = {
        "SMルペト好感度",
        "SMオルグ好感度",
        "SMベルナ好感度",
    };
    return prefixes;
}

std::string GoodFeelingManager::VariableName(int day, int character) {
    if (character < 0 || character >= CharacterCount) return {};
    char digits[16];
    // Day 3 of character 1 gives "SMオルグ好感度03". The day is not range-checked, and 16 bytes hold any
    // int.
    std::snprintf(digits, sizeof digits, "%02d", day);
    return Prefixes()[static_cast<std::size_t>(character)] + digits;
}

int GoodFeelingManager::GetGoodFeeling(int day, int character) {
    VariableManager* vars = VariableManager::GetInstance();
    std::string name = VariableName(day, character);
    if (!vars || name.empty()) return 0;
    return vars->GetVariable(name);
}

void GoodFeelingManager::SetGoodFeeling(int day, int character, int value) {
    VariableManager* vars = VariableManager::GetInstance();
    std::string name = VariableName(day, character);
    if (!vars || name.empty()) return;
    vars->SetVariable(name, value);
}

namespace {

// Script arithmetic saturates at the 32-bit limits: a save holding huge values, or a script adding
// past the limit, gives the limit instead of a value of the other sign.
int Saturate(long long value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

int GoodFeelingManager::GetTotalGoodFeeling(int character) {
    long long total = 0;
    // Both ends count, so eight days are added. The sum is kept in long long because eight ints
    // can exceed the int range, and is limited only once at the end.
    for (int day = 0; day <= TotalLastDay; ++day) total += GetGoodFeeling(day, character);
    return Saturate(total);
}

int GoodFeelingManager::FindPrefix(const std::string& prefix) {
    for (int i = 0; i < CharacterCount; ++i)
        if (Prefixes()[static_cast<std::size_t>(i)] == prefix) return i;
    return -1;
}

int GoodFeelingManager::GetTotalGoodFeelingByName(const std::string& prefix) {
    int row = FindPrefix(prefix);
    return row < 0 ? 0 : GetTotalGoodFeeling(row);
}

void GoodFeelingManager::AddGoodFeeling(const std::string& prefix, int delta) {
    int row = FindPrefix(prefix);
    if (row < 0) return;
    VariableManager* vars = VariableManager::GetInstance();
    int day = vars ? vars->GetVariable(DAY_VARIABLE) : 0;
    // The value changed is that of the current story day. Widening before the addition matters:
    // 2147483647 + 1 in int would be undefined, while here it saturates at 2147483647. A day past
    // TotalLastDay is stored but not counted in the totals.
    SetGoodFeeling(day, row, Saturate(static_cast<long long>(GetGoodFeeling(day, row)) + delta));
}

}  // namespace Variable
