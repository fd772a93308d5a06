/*
 * Evaluates a comparison in three stages: the text is split around one operator, the operator
 * becomes its index in kOperators, and both operands are read as integers and compared. Splitting
 * is the strict stage and throws on bad structure. Reading numbers is lenient and never throws, so
 * an operand without digits counts as 0.
 */
#include "utility/ExpressionParser.h"

#include <climits>
#include <cstdint>
#include <stdexcept>

#include "platform/mbcs.h"

namespace Utility {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// The index returned is the case number in Compare, so kOperators and that switch must keep the
// same order.
int OperatorIndex(const std::string& op) {
    for (int i = 0; i < 6; ++i)
        if (op == ExpressionParser::kOperators[i]) return i;
    return -1;
}

}  // namespace

int ExpressionParser::FindOperator(const std::string& text, std::string& op) {
    for (const char* candidate : kOperators) {
        std::size_t pos = platform::mbcs::Find(text, candidate);
        // Table order wins over position: "a<b==c" yields "==" at 3, not "<" at 1. A match at 0 is
        // passed over because it leaves no left operand.
        if (pos != std::string::npos && pos > 0) {
            op = candidate;
            return static_cast<int>(pos);
        }
    }
    return -1;
}

void ExpressionParser::SplitExpression(const std::string& text, std::string& left, std::string& op,
                                       std::string& right) {
    if (text.size() < 3) throw std::invalid_argument("expression too short");
    std::string found;
    int pos = FindOperator(text, found);
    // Something must follow the operator: "10>=5" leaves 5 - 2 - 2 = 1 byte and passes, "5>="
    // leaves 3 - 2 - 1 = 0 and throws.
    if (pos < 0 || static_cast<long>(text.size()) - static_cast<long>(found.size()) - pos <= 0)
        throw std::invalid_argument("no comparison");
    std::string l = Trim(text.substr(0, static_cast<std::size_t>(pos)));
    std::string scratch;
    if (FindOperator(l, scratch) > 0) throw std::invalid_argument("operator in left side");
    std::string r = Trim(text.substr(static_cast<std::size_t>(pos) + found.size()));
    if (FindOperator(r, scratch) > 0) throw std::invalid_argument("operator in right side");
    // The outputs are written only after both sides pass, so a throw leaves the caller's strings
    // unchanged.
    left = l;
    op = found;
    right = r;
}

int ExpressionParser::ReadInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool neg = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
    std::int64_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Capping on each digit keeps v * 10 within 64 bits however long the text is. The cap is
        // one above INT_MAX so that "-2147483648" still reads exactly; without a minus sign, the
        // check below brings it down to INT_MAX.
        if (v > static_cast<std::int64_t>(INT_MAX) + 1) v = static_cast<std::int64_t>(INT_MAX) + 1;
    }
    if (neg) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return static_cast<int>(v);
}

bool ExpressionParser::Compare(const std::string& left, int opIndex, const std::string& right) {
    int l = ReadInt(left), r = ReadInt(right);
    switch (opIndex) {
        case 0: return l == r;
        case 1: return l != r;
        case 2: return l <= r;
        case 3: return l >= r;
        case 4: return l < r;
        case 5: return l > r;
        default: return false;
    }
}

bool ExpressionParser::Evaluate(const std::string& text) {
    std::string l, op, r;
    SplitExpression(text, l, op, r);
    return Compare(l, OperatorIndex(op), r);
}

}  // namespace Utility
