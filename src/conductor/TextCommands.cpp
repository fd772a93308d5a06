#include "conductor/TextCommands.h"

#include "conductor/RunTest.h"
#include "conductor/ScenarioConductor.h"
#include "conductor/ScenarioScreen.h"
#include "platform/clock.h"
#include "scenario/Element.h"
#include "textbox/TextBox.h"

namespace Scenario {

int LetterStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!screen || !screen->conductor || !element) return StatePlaying;
    ScenarioConductor& c = *screen->conductor;
    if (!Passes(RunTest::NotJumpWithAttributes, c.mode, c.itemBlock, *element)) return StatePlaying;
    const std::string value = element->GetAttribute("value");
    Parts::TextBox* box = screen->GetActiveTextBox();
    if (value.empty() || !box) return StatePlaying;
    if (value == "\n") {
        box->message.penX = 0;
        box->message.penY += box->message.lineHeight;
        box->message.text += Parts::Text::LINE_BREAK;
        return StatePlaying;
    }
    const std::uint32_t colour = box->wordId.empty() ? box->color : 0xFFFFFF80u;
    box->message.AppendLetter(value, box->fontKey, colour);
    return StatePlaying;
}

int PBStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!screen || !screen->conductor || !element) return StatePlaying;
    ScenarioConductor& c = *screen->conductor;
    if (!Passes(RunTest::NotJump, c.mode, c.itemBlock, *element)) return StatePlaying;
    if (Parts::TextBox* box = screen->GetActiveTextBox()) box->LogMessage();
    c.waitStart.store(platform::clock::Now(), std::memory_order_relaxed);
    c.pagePending = 1;
    return StateTextWait;
}

}  // namespace Scenario
