#include "scenario/Condition.h"

#include <stdexcept>

#include "platform/mbcs.h"
#include "utility/ExpressionParser.h"
#include "variable/GoodFeelingManager.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"

namespace Scenario {

namespace {

const std::string AFFECTION_SUFFIX = "好感度";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool IsSeparator(char c) { return c == '&' || c == '|'; }

std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Replaces every occurrence of from (lead-byte aware, left to right, never inside what was put in)
// by to. An empty from replaces nothing.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        std::size_t hit = platform::mbcs::Find(text, from, pos);
        if (hit == std::string::npos) break;
        out.append(text, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
    out.append(text, pos, std::string::npos);
    text = std::move(out);
}

bool IsAffectionName(const std::string& name) {
    // A byte test, as the name's last six bytes are compared with the suffix's.
    return name.size() >= AFFECTION_SUFFIX.size() + 1 &&
           name.compare(name.size() - AFFECTION_SUFFIX.size(), AFFECTION_SUFFIX.size(), AFFECTION_SUFFIX) == 0;
}

}  // namespace

std::vector<ConditionTerm> SplitCondition(const std::string& condition) {
    std::vector<ConditionTerm> terms;
    std::size_t start = 0;
    std::size_t i = 0;
    auto close = [&](std::size_t end) {
        if (end > start) terms.push_back({Trim(condition.substr(start, end - start)), 0});
    };
    while (i < condition.size()) {
        std::size_t n = platform::mbcs::CharLength(condition, i);
        if (n == 1 && IsSeparator(condition[i])) {
            std::size_t before = terms.size();
            close(i);
            // The separator right after a term joins it to the next one.
            if (terms.size() > before) terms.back().connective = condition[i];
            start = i + 1;
        }
        i += n;
    }
    close(condition.size());
    if (!terms.empty()) terms.back().connective = 0;
    return terms;
}

bool LookUpOperand(const std::string& operand, int& value) {
    if (IsAffectionName(operand)) {
        value = Variable::GoodFeelingManager::GetTotalGoodFeelingByName(operand);
        return true;
    }
    if (Variable::VariableManager* vars = Variable::VariableManager::GetInstance()) {
        if (vars->Ints.Exists(operand)) {
            value = vars->GetVariable(operand);
            return true;
        }
    }
    if (Variable::SystemVariableManager* sys = Variable::SystemVariableManager::GetInstance()) {
        if (sys->Ints.Exists(operand)) {
            value = sys->GetSystemInt(operand);
            return true;
        }
    }
    return false;
}

int EvaluateTerm(const std::string& term) {
    std::string left, op, right;
    Utility::ExpressionParser::SplitExpression(term, left, op, right);

    // A left operand nobody knows counts as 0 (a number written there too); a right one stays as
    // written, so a number compares as itself.
    int leftValue = 0;
    LookUpOperand(left, leftValue);
    int rightValue = 0;
    const bool rightKnown = LookUpOperand(right, rightValue);

    // The names are replaced in the whole text, so a name inside the other operand is replaced
    // there as well.
    std::string text = term;
    ReplaceAll(text, left, std::to_string(leftValue));
    if (rightKnown) ReplaceAll(text, right, std::to_string(rightValue));
    return Utility::ExpressionParser::Evaluate(text) ? 1 : 0;
}

bool EvaluateCondition(const std::string& condition, int& result) {
    std::vector<ConditionTerm> terms = SplitCondition(condition);
    if (terms.empty()) return false;
    std::vector<int> values;
    values.reserve(terms.size());
    try {
        // Every term is evaluated before any is combined: one malformed term spoils the whole.
        for (const ConditionTerm& term : terms) values.push_back(EvaluateTerm(term.text));
    } catch (const std::invalid_argument&) {
        return false;
    }
    // Strictly left to right, no precedence.
    int combined = values[0];
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (terms[i - 1].connective == '&') combined = combined && values[i];
        else combined = combined || values[i];
    }
    result = combined ? 1 : 0;
    return true;
}

}  // namespace Scenario
