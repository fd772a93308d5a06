/*
 * Draws the letters of a coming block ahead of time by pairing each distinct font of the text
 * boxes with each distinct letter. CopyFonts fills the font list while no worker runs and Prepare
 * only reads it on the worker, so the list needs no lock. The cancel flag is the one member both
 * threads may touch during a warm-up, hence atomic.
 */
#include "conductor/LetterWarmup.h"

#include <algorithm>
#include <unordered_set>

#include "conductor/ScenarioScreen.h"
#include "parts/Letter.h"
#include "scenario/Element.h"
#include "textbox/DialogueTextBox.h"

namespace Scenario {

void LetterWarmup::CopyFonts(const ScenarioScreen* screen) {
    fonts_.clear();
    // Clears the cancel left by the last join; done before that join, it would let the old worker
    // carry on.
    cancelled_.store(false, std::memory_order_relaxed);
    if (!screen) return;
    const Parts::TextBox* boxes[] = {screen->GetActiveTextBox(), screen->dialogueTextBox, screen->monologueTextBox,
                                     screen->mobilePhoneTextBox};
    for (const Parts::TextBox* box : boxes) {
        if (!box) continue;
        Font font;
        Parts::Letter::SplitFontKey(box->GetFontKey(), font.face, font.size);
        font.face = Parts::Letter::ApplyFontFallback(font.face);
        // "メイリオ22白" and "メイリオ22" draw alike.
        if (std::find(fonts_.begin(), fonts_.end(), font) == fonts_.end()) fonts_.push_back(std::move(font));
    }
}

std::size_t LetterWarmup::Prepare(const ElementCollector& block) {
    std::vector<std::string> characters;
    std::unordered_set<std::string> seen;
    for (const auto& element : block.Elements()) {
        if (element->name != "letter") continue;
        auto it = element->attributes.find("value");
        if (it == element->attributes.end() || it->second.empty() || it->second == "\n") continue;
        if (seen.insert(it->second).second) characters.push_back(it->second);
    }
    // The budget counts requests, not successes: with 200 letters and three fonts, the third font
    // gets 112.
    std::size_t budget = kMaxPictures, made = 0;
    for (const Font& font : fonts_) {
        for (const std::string& character : characters) {
            if (budget == 0 || cancelled_.load(std::memory_order_relaxed)) return made;
            --budget;
            if (Parts::Letter::Prepare(font.face, font.size, character, true)) ++made;
        }
    }
    return made;
}

}  // namespace Scenario
