/*
 * Decides whether an element acts from the play mode, the item block and, for one test, its
 * attributes, without changing any of them. RunTestOf finds the test of a keyword and Passes
 * evaluates it. A caller may also name a test itself, as WaitStrategy does, so its choice and the
 * table entry have to agree.
 */
#include "conductor/RunTest.h"

#include <map>

#include "scenario/Element.h"
#include "scenario/PlayFields.h"

namespace Scenario {

bool PassesPresentationGate(int mode, int itemBlock) {
    // With itemBlock 1 the gate opens in ModeJump and closes in ModeNormal; with 0 it is the other
    // way round.
    return mode == ModeJump ? itemBlock != 0 : itemBlock == 0;
}

bool Passes(RunTest test, int mode, int itemBlock, const Element& element) {
    // Jump mode does not count as skipping here, so the NotSkip tests exclude it separately, while
    // PresentationNoSkip still passes in a jump inside an item block.
    const bool skipping = mode == ModeSkipRead || mode == ModeSkipAll;
    switch (test) {
        case RunTest::None:
            return true;
        case RunTest::Presentation:
            return PassesPresentationGate(mode, itemBlock);
        case RunTest::PresentationNoSkip:
            return PassesPresentationGate(mode, itemBlock) && !skipping;
        case RunTest::NotJumpWithAttributes:
            return mode != ModeJump && !element.attributes.empty();
        case RunTest::NotJump:
            return mode != ModeJump;
        case RunTest::NotJumpOutsideItem:
            return mode != ModeJump && itemBlock == 0;
        case RunTest::NotSkipOutsideItem:
            return !skipping && mode != ModeJump && itemBlock == 0;
        case RunTest::NotSkip:
            return !skipping && mode != ModeJump;
    }
    // Reached only by a value outside the enumeration, which then acts like None.
    return true;
}

RunTest RunTestOf(const std::string& keyword) {
    static const std::map<std::string, RunTest> table = [] {
        std::map<std::string, RunTest> t;
        for (const char* k : {"set", "voice", "clear", "bgm", "clearbgm", "clearse", "move", "facechange", "textbox",
                              "animation", "effect"})
            t[k] = RunTest::Presentation;
        t["se"] = RunTest::PresentationNoSkip;
        t["letter"] = t["name"] = RunTest::NotJumpWithAttributes;
        for (const char* k : {"pb", "font", "ruby", "/ruby", "monologue", "/monologue", "mobilephone", "/mobilephone",
                              "tips", "movie", "eventgraphic", "allclear"})
            t[k] = RunTest::NotJump;
        for (const char* k : {"color", "skinship", "wait"}) t[k] = RunTest::NotJumpOutsideItem;
        t["place"] = RunTest::NotSkipOutsideItem;
        t["map"] = RunTest::NotSkip;
        return t;
    }();
    // A lookup with find leaves the shared table unchanged for unknown keywords.
    auto it = table.find(keyword);
    return it == table.end() ? RunTest::None : it->second;
}

}  // namespace Scenario
