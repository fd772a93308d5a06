// Splits and evaluates one integer comparison such as "10>=5": a left operand, one of six
// operators, a right operand. Malformed text throws std::invalid_argument.
#pragma once

#include <string>

namespace Utility {

class ExpressionParser {
public:
    virtual ~ExpressionParser() = default;

    // The two-character operators come first, so "<=" is never taken for "<".
    static constexpr const char* kOperators[6] = {"==", "!=", "<=", ">=", "<", ">"};

    // Byte position of the first operator (in table order) found at a position above 0; -1 when
    // none. op receives it.
    static int FindOperator(const std::string& text, std::string& op);
    static void SplitExpression(const std::string& text, std::string& left, std::string& op, std::string& right);
    // Both sides read as decimal integers ("%d"-like: leading space, sign, digits; else 0).
    static bool Compare(const std::string& left, int opIndex, const std::string& right);
    static bool Evaluate(const std::string& text);

    // The decimal reading used by Compare. Values past 32 bits saturate instead of overflowing.
    static int ReadInt(const std::string& text);
};

}  // namespace Utility
