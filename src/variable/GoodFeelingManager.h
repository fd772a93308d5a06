// The heroine's affection with each of the three route characters, one per-playthrough integer
// per character and story day, named prefix + the day as two digits ("SMルペト好感度00"). No state
// of its own: the variable store embeds one instance and every operation is static.
#pragma once

#include <array>
#include <string>

namespace Variable {

class GoodFeelingManager {
public:
    virtual ~GoodFeelingManager() = default;

    static constexpr int CharacterCount = 3;
    // Totals cover the days 0 to TotalLastDay.
    static constexpr int TotalLastDay = 7;
    static const std::array<std::string, CharacterCount>& Prefixes();

    // The variable name of a character's value on a day; empty for a character out of range.
    static std::string VariableName(int day, int character);

    static int GetGoodFeeling(int day, int character);
    static void SetGoodFeeling(int day, int character, int value);
    static int GetTotalGoodFeeling(int character);
    static int GetTotalGoodFeelingByName(const std::string& prefix);
    static void AddGoodFeeling(const std::string& prefix, int delta);

private:
    static int FindPrefix(const std::string& prefix);
};

}  // namespace Variable
