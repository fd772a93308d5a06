// The conditions of the script's "if": comparisons of variables and numbers joined by "&" and
// "|", combined strictly from left to right without precedence ("a|b&c" is (a or b) and c).
//
// An operand is, in this order: the total affection of a character when it is an affection name
// (at least 7 bytes ending in "好感度"), a scenario integer variable, a system integer variable;
// otherwise a left operand counts as 0 and a right operand stays as written (a number). The
// found operands' names are replaced by their values in the term's text, which the expression
// parser then evaluates.
#pragma once

#include <string>
#include <vector>

namespace Scenario {

struct ConditionTerm {
    std::string text;  // trimmed
    char connective;   // '&' or '|' joining it to the next term; 0 for the last
};

// Splits at "&" and "|" (lead-byte aware: a trail byte 0x7C is no separator); runs of separators
// give no empty terms.
std::vector<ConditionTerm> SplitCondition(const std::string& condition);

// One comparison: 1 or 0. Throws std::invalid_argument for a term without a comparison
// operator, shorter than 3 bytes or with two operators.
int EvaluateTerm(const std::string& term);

// The whole condition. False when a term is malformed (result is then left unchanged).
bool EvaluateCondition(const std::string& condition, int& result);

// The value of an operand when one of the three lookups knows it.
bool LookUpOperand(const std::string& operand, int& value);

}  // namespace Scenario
