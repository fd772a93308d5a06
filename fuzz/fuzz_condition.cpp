// The conditions of the script's "if": any text either is refused (the result left alone) or
// gives 0 or 1, with and without the variable stores. The first byte chooses the stores: bit 0
// creates them (with a few names and values), bit 1 leaves the system store out. A condition of
// one term agrees with the term's own evaluation.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/mbcs.h"
#include "scenario/Condition.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t flags = data[0];
    const std::string condition(reinterpret_cast<const char*>(data + 1), size - 1);

    std::unique_ptr<Variable::SystemVariableManager> sys;
    std::unique_ptr<Variable::VariableManager> vars;
    if (flags & 1) {
        if (!(flags & 2)) {
            // A few names rather than the whole registration, which would cost most of each run.
            sys = std::make_unique<Variable::SystemVariableManager>();
            sys->Ints.AddInt("Dイベグラ001", 1);
            sys->Ints.AddInt("a", -5);
            sys->Ints.AddInt("S", 2147483647);
        }
        vars = std::make_unique<Variable::VariableManager>();
        vars->InitVariables();
        vars->SetVariable("D日数", 3);
        vars->Ints.AddInt("a", 2147483647);
        vars->Ints.AddInt("b", -2147483647 - 1);
        vars->Ints.AddInt("SMルペト好感度00", 7);
    }

    int result = 7;
    const bool read = Scenario::EvaluateCondition(condition, result);
    if (!read && result != 7) std::abort();
    if (read && result != 0 && result != 1) std::abort();

    auto terms = Scenario::SplitCondition(condition);
    // No term holds a separator character (a trail byte of the same value is none).
    for (const Scenario::ConditionTerm& term : terms) {
        if (platform::mbcs::FindChar(term.text, '&') != std::string::npos ||
            platform::mbcs::FindChar(term.text, '|') != std::string::npos)
            std::abort();
        if (&term != &terms.back() && term.connective != '&' && term.connective != '|') std::abort();
    }
    if (terms.size() == 1) {
        int term = -1;
        try {
            term = Scenario::EvaluateTerm(terms[0].text);
        } catch (const std::invalid_argument&) {
        }
        if (read != (term >= 0)) std::abort();
        if (read && term != result) std::abort();
    }
    int value = 0;
    Scenario::LookUpOperand(condition, value);
    return 0;
}
