/*
 * Lets the script branch on conditions and change stored numbers. A false "if" searches the
 * scenario for the line that ends the branch and moves the conductor there; a true one lets the
 * lines run, and the "else" met at the end of that branch makes the jump. They share one if
 * result, which "/if" clears. ValueStrategy sends a change to the affection store, the scenario
 * variables or the system variables, tried in that order.
 */
#include "conductor/VariableCommands.h"

#include <climits>
#include <cstdint>
#include <string>

#include "conductor/ScenarioConductor.h"
#include "conductor/ScenarioScreen.h"
#include "scenario/BlockSearcher.h"
#include "scenario/Condition.h"
#include "scenario/Element.h"
#include "scenario/PlayFields.h"
#include "utility/ExpressionParser.h"
#include "variable/AchievementManager.h"
#include "variable/GoodFeelingManager.h"
#include "variable/SubScenarioTable.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"

namespace Scenario {

namespace {

const std::string IF_RESULT_VARIABLE = "CWIfResult";
const std::string AFFECTION_SUFFIX = "好感度";

// Writes both copies together: ElseStrategy reads the conductor's, and the variable store holds
// the same number under its own name.
void SetIfResult(ScenarioConductor& conductor, int result) {
    conductor.SetIfResult(result);
    if (auto* variables = Variable::VariableManager::GetInstance()) variables->SetVariable(IF_RESULT_VARIABLE, result);
}

bool IsAffectionName(const std::string& name) {
    // Strictly longer, so the bare suffix with no name before it is treated as an ordinary
    // variable name.
    return name.size() > AFFECTION_SUFFIX.size() &&
           name.compare(name.size() - AFFECTION_SUFFIX.size(), AFFECTION_SUFFIX.size(), AFFECTION_SUFFIX) == 0;
}

bool IsDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

int Saturate(std::int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

bool IsCatalogueFlag(const std::string& name) {
    for (const Variable::SubScenario& row : Variable::SubScenarioTable())
        if (name == row.flag) return true;
    return false;
}

}  // namespace

int IfStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!screen || !screen->GetConductor() || !element) return StatePlaying;
    ScenarioConductor& conductor = *screen->GetConductor();
    const std::string condition = element->GetAttribute("condition");
    if (condition.empty()) return StatePlaying;

    int result = 0;
    // A condition that cannot be read lets the lines after the "if" run, as a true one does, and
    // leaves the if result as it was.
    if (!EvaluateCondition(condition, result)) return StatePlaying;
    SetIfResult(conductor, result);
    if (result) return StatePlaying;

    // Both searches start on the "if" line itself.
    const std::string scenario = conductor.GetScenarioName();
    const BlockSearcher searcher;
    int elseLine = 0, endLine = 0;
    const bool foundElse = searcher.Search(scenario, "", "else", element->line, elseLine);
    const bool foundEnd = searcher.Search(scenario, "", "/if", element->line, endLine);
    if (foundElse && elseLine < endLine) conductor.Resume(scenario, elseLine);
    else if (foundEnd) conductor.Resume(scenario, endLine);
    return StatePlaying;
}

int ElseStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!screen || !screen->GetConductor() || !element) return StatePlaying;
    ScenarioConductor& conductor = *screen->GetConductor();
    // A nonzero result says the true branch has just run up to this line; with 0 there is nothing
    // to jump over.
    if (conductor.GetIfResult() == 0) return StatePlaying;
    const std::string scenario = conductor.GetScenarioName();
    int line = 0;
    if (BlockSearcher().Search(scenario, "", "/if", element->line, line)) conductor.Resume(scenario, line);
    return StatePlaying;
}

int EndIfStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!screen || !screen->GetConductor() || !element) return StatePlaying;
    SetIfResult(*screen->GetConductor(), 0);
    return StatePlaying;
}

int ValueStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!screen || !screen->GetConductor() || !element) return StatePlaying;
    const std::string name = element->GetAttribute("name");
    const std::string value = element->GetAttribute("value");
    if (name.empty() || value.empty()) return StatePlaying;

    // Comes before the store lookup and the sign checks, so an affection value goes whole to
    // ReadInt.
    if (IsAffectionName(name)) {
        Variable::GoodFeelingManager::AddGoodFeeling(name, Utility::ExpressionParser::ReadInt(value));
        return StatePlaying;
    }

    Variable::VariableManager* variables = Variable::VariableManager::GetInstance();
    Variable::SystemVariableManager* system = Variable::SystemVariableManager::GetInstance();
    // The scenario store first, then the system store; the command never creates a variable.
    bool systemTarget = false;
    int kind = 0;
    if (variables && variables->HasVariable(name, variables->GetKind(name))) {
        kind = variables->GetKind(name);
    } else if (system && system->HasVariable(name, system->GetKind(name))) {
        kind = system->GetKind(name);
        systemTarget = true;
    } else {
        return StatePlaying;
    }

    const bool plus = value.find('+') != std::string::npos;
    const bool minus = value.find('-') != std::string::npos;
    // A value such as "+5-2" names two operations and changes nothing.
    if (plus && minus) return StatePlaying;
    // Only the text after the first sign counts: "3-1" subtracts 1.
    const std::string number = plus ? value.substr(value.find('+') + 1)
                               : minus ? value.substr(value.find('-') + 1)
                                       : value;
    // String variables are never changed.
    if (!IsDigits(number) || kind == 1) return StatePlaying;

    // Worked out in 64 bits so that the sum cannot overflow before Saturate sees it: 2147483647
    // with "+1" stays 2147483647.
    const std::int64_t amount = Utility::ExpressionParser::ReadInt(number);
    const std::int64_t current = systemTarget ? system->GetSystemInt(name) : variables->GetVariable(name);
    // With 7 stored, "+5" gives 12, "-10" gives -3 and "4" gives 4; nothing stops at zero.
    int next = Saturate(plus ? current + amount : minus ? current - amount : amount);

    if (!systemTarget) {
        variables->SetVariable(name, next);
        return StatePlaying;
    }
    // Asked while the old value is still stored, and with the number as it is before the catalogue
    // rule below adjusts it.
    if (auto* achievements = Variable::AchievementManager::GetInstance()) achievements->QueueUnlockBanner(name, next);
    // Giving 1 to a catalogue flag that holds more stores 2: a flag past "unlocked" is never
    // taken back to it.
    if (IsCatalogueFlag(name) && current > 1 && next == 1) next = 2;
    system->SetSystemInt(name, next);
    return StatePlaying;
}

}  // namespace Scenario
