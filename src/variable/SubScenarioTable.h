// The catalogue of the scene recollections and sub-scenarios of the extras menu. Every row's flag
// is a system variable; a sub-scenario row also names the banner shown when it is unlocked.
#pragma once

#include <span>

namespace Variable {

struct SubScenario {
    int kind;   // 0 scene recollection, 1 sub-scenario
    int group;  // 0 to 4 within its kind
    const char* title;
    const char* description1;
    const char* description2;
    const char* thumbnail;
    const char* flag;
    const char* banner;  // empty for recollections
};

std::span<const SubScenario> SubScenarioTable();

}  // namespace Variable
