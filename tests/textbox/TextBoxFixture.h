// A message window on the real drawing path: a base text box built (Load) over a texture archive
// of our own (the text-box sheet, whose 8 x 8 blocks each have their own colour, and the four
// mode animations, each with its own frame time so a test can tell which one runs), the controls'
// fixture for input, cursor, clock and sound, the glossary and its flags, a glossary popup, the
// current object manager and the conductor's shared fields.
//
//     AddLetters(10);
//     Advance(100);                     // one letter more at the normal text speed
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "control/ControlFixture.h"
#include "control/TipsBox.h"
#include "parts/ObjectManager.h"
#include "scenario/PlayFields.h"
#include "textbox/TextBox.h"
#include "tips/TipsManager.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"

namespace textboxtest {

// The mode animations' frame times, which tell them apart.
inline int AnimationMs(const std::string& name) {
    return name == "sam_00" ? 10 : name == "sam_02" ? 20 : name == "sam_03" ? 30 : 40;
}

class TextBoxTest : public controltest::ControlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Letters of the page added as the letter command adds them (each new one invisible).
    void AddLetters(int count, const std::string& character = "あ");
    // The clock moves on in 10 ms steps, the box updating after each.
    void Advance(int ms);
    // Builds the box again with these mode animations left out.
    void Rebuild(const std::set<std::string>& missing);
    // The name of the mode animation the ornament runs and draws; empty for none.
    std::string ShownAnimation() const;

    std::filesystem::path folder;
    std::unique_ptr<Variable::Preference> preference;
    std::unique_ptr<Variable::SystemVariableManager> systemVariables;
    std::unique_ptr<Tips::TipsManager> tips;
    std::unique_ptr<Parts::ObjectManager> objects;
    std::unique_ptr<Parts::Resources::ScopedOverrides> missingAnimations;
    Scenario::PlayFields fields;
    Parts::TipsBox popup;
    std::unique_ptr<Parts::TextBox> box;
};

}  // namespace textboxtest
