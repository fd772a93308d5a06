// The scripts' comparison expressions: any text either is refused with std::invalid_argument or
// evaluates; operands read as the C library reads decimal integers (saturated to 32 bits), and
// the expression with the opposite operator gives the opposite answer.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "utility/ExpressionParser.h"

using Utility::ExpressionParser;

namespace {

int CReading(const std::string& text) {
    errno = 0;
    long long v = std::strtoll(text.c_str(), nullptr, 10);  // stops at a zero byte, as the reader does
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

const char* Opposite(const std::string& op) {
    if (op == "==") return "!=";
    if (op == "!=") return "==";
    if (op == "<=") return ">";
    if (op == ">=") return "<";
    if (op == "<") return ">=";
    return "<=";
}

int Index(const std::string& op) {
    for (int i = 0; i < 6; ++i)
        if (op == ExpressionParser::kOperators[i]) return i;
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (ExpressionParser::ReadInt(text) != CReading(text)) std::abort();

    std::string left, op, right;
    bool result;
    try {
        ExpressionParser::SplitExpression(text, left, op, right);
        result = ExpressionParser::Evaluate(text);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    if (Index(op) < 0) std::abort();
    std::string scratch;
    if (ExpressionParser::FindOperator(left, scratch) > 0 || ExpressionParser::FindOperator(right, scratch) > 0)
        std::abort();
    if (result != ExpressionParser::Compare(left, Index(op), right)) std::abort();

    // The opposite comparison of the same operands, when it splits into the same operands.
    const std::string opposite = left + Opposite(op) + right;
    std::string l2, op2, r2;
    try {
        ExpressionParser::SplitExpression(opposite, l2, op2, r2);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    if (l2 == left && r2 == right && op2 == Opposite(op) && ExpressionParser::Evaluate(opposite) == result)
        std::abort();
    return 0;
}
