/*
 * Takes elements from the conductor's run queue in script order and hands each to the command
 * registered under its name. The result of a command steers the loop: StatePlaying goes on with
 * the next element, and another state number ends the frame's work and travels through
 * PlayingState to the conductor, which changes state. Commands are owned by the keyword map and
 * reused for each element of that name, so anything a command leaves in its members outlives the
 * element.
 */
#include "conductor/ScenarioExecutor.h"

#include "conductor/ChoiceCommands.h"
#include "conductor/FlowCommands.h"
#include "conductor/PlayingStates.h"
#include "conductor/ScenarioConductor.h"
#include "conductor/SoundCommands.h"
#include "conductor/StageCommands.h"
#include "conductor/TextCommands.h"
#include "conductor/VariableCommands.h"
#include "scenario/Element.h"
#include "scenario/PlayFields.h"

namespace Scenario {

namespace {

// A keyword whose command is not built yet: the element is taken and the script goes on.
class UnbuiltStrategy : public IElementStrategy {
public:
    // StatePlaying makes the element count as finished at once, so the executor's loop does not
    // stop at it.
    int Execute(ScenarioScreen*, Element*) override { return StatePlaying; }
};

}  // namespace

// The array size has to match the list: an entry left out would be a null pointer, from which the
// constructor cannot build a map key.
const char* const ScenarioExecutor::kKeywords[50] = {
    "letter",       "pb",          "name",        "set",          "wait",      "voice",        "clear",
    "bgm",          "se",          "scenarioEnd", "jump",         "font",      "/font",        "color",
    "/color",       "ruby",        "/ruby",       "select",       "/select",   "case",         "value",
    "monologue",    "/monologue",  "move",        "effect",       "movie",     "eventgraphic", "skinship",
    "clearbgm",     "effectclear", "if",          "/if",          "else",      "place",        "facechange",
    "textbox",      "animation",   "tips",        "/tips",        "selectitem", "/selectitem", "mobilephone",
    "/mobilephone", "calendar",    "map",         "asksave",      "allclear",  "eventgraphicend", "ending",
    "clearse",
};

// The conductor passes itself while it is still being constructed, so the pointer is only stored
// here and first used in Execute.
ScenarioExecutor::ScenarioExecutor(ScenarioConductor* conductor) : conductor_(conductor) {
    // The placeholders go in first, because this loop would overwrite real commands set before it.
    // Keywords without a call below, such as "movie" and "map", keep the placeholder until
    // SetCommand replaces it.
    for (const char* keyword : kKeywords) commands_[keyword] = std::make_unique<UnbuiltStrategy>();
    SetCommand("letter", std::make_unique<LetterStrategy>());
    SetCommand("pb", std::make_unique<PBStrategy>());
    SetCommand("name", std::make_unique<NameStrategy>());
    SetCommand("font", std::make_unique<FontStrategy>());
    SetCommand("/font", std::make_unique<FontEndStrategy>());
    SetCommand("color", std::make_unique<ColorStrategy>());
    SetCommand("/color", std::make_unique<ColorEndStrategy>());
    SetCommand("ruby", std::make_unique<RubyStrategy>());
    SetCommand("/ruby", std::make_unique<RubyEndStrategy>());
    SetCommand("monologue", std::make_unique<MonologueStrategy>());
    SetCommand("/monologue", std::make_unique<MonologueEndStrategy>());
    SetCommand("mobilephone", std::make_unique<MobilePhoneStrategy>());
    SetCommand("/mobilephone", std::make_unique<MobilePhoneEndStrategy>());
    SetCommand("textbox", std::make_unique<TextBoxStrategy>());
    SetCommand("tips", std::make_unique<TipsStrategy>());
    SetCommand("/tips", std::make_unique<TipsEndStrategy>());
    SetCommand("wait", std::make_unique<WaitStrategy>());
    SetCommand("if", std::make_unique<IfStrategy>());
    SetCommand("else", std::make_unique<ElseStrategy>());
    SetCommand("/if", std::make_unique<EndIfStrategy>());
    SetCommand("value", std::make_unique<ValueStrategy>());
    SetCommand("select", std::make_unique<SelectStrategy>());
    SetCommand("case", std::make_unique<CaseStrategy>());
    SetCommand("/select", std::make_unique<SelectEndStrategy>());
    SetCommand("selectitem", std::make_unique<SelectItemStrategy>());
    SetCommand("/selectitem", std::make_unique<SelectItemEndStrategy>());
    SetCommand("bgm", std::make_unique<BgmStrategy>());
    SetCommand("se", std::make_unique<SeStrategy>());
    SetCommand("voice", std::make_unique<VoiceStrategy>());
    SetCommand("clearbgm", std::make_unique<ClearBgmStrategy>());
    SetCommand("clearse", std::make_unique<ClearSeStrategy>());
    SetCommand("set", std::make_unique<SetStrategy>());
    SetCommand("clear", std::make_unique<ClearStrategy>());
    SetCommand("allclear", std::make_unique<AllClearStrategy>());
    SetCommand("move", std::make_unique<MoveStrategy>());
    SetCommand("facechange", std::make_unique<FaceChangeStrategy>());
    SetCommand("animation", std::make_unique<AnimationStrategy>());
    SetCommand("eventgraphic", std::make_unique<EventGraphicStrategy>());
    SetCommand("eventgraphicend", std::make_unique<EventGraphicEndStrategy>());
    SetCommand("place", std::make_unique<PlaceStrategy>());
    SetCommand("jump", std::make_unique<JumpStrategy>());
    SetCommand("skinship", std::make_unique<SkinshipStrategy>());
    SetCommand("effect", std::make_unique<EffectStrategy>());
    SetCommand("effectclear", std::make_unique<EffectClearStrategy>());
}

// The name must match exactly, slash included. The map keeps ownership, and the pointer is valid
// until SetCommand replaces that keyword.
IElementStrategy* ScenarioExecutor::Find(const std::string& keyword) const {
    auto it = commands_.find(keyword);
    return it == commands_.end() ? nullptr : it->second.get();
}

void ScenarioExecutor::SetCommand(const std::string& keyword, std::unique_ptr<IElementStrategy> command) {
    // Adds a new keyword or destroys the command held before, so a command must not replace itself
    // while its Execute runs.
    commands_[keyword] = std::move(command);
}

int ScenarioExecutor::Execute() {
    // The reference survives a command that restarts the script, since the conductor clears and
    // swaps the contents of its queues and not the queue objects.
    ElementCollector& queue = conductor_->GetRunQueue();
    int result = StatePlaying;
    // The cap bounds the work of one frame; what remains waits for the next. Emptiness is tested
    // on each turn because a command may itself clear or refill the queue.
    for (int run = 0; run < kElementsPerFrame && !queue.IsEmpty(); ++run) {
        // The element leaves the queue before it runs, so a command that clears the queue does not
        // delete the element it is working on.
        std::unique_ptr<Element> element = queue.Pop();
        // An element with an unknown name is dropped; it leaves the result at StatePlaying but
        // uses up one turn of the cap.
        if (IElementStrategy* command = Find(element->name)) {
            result = command->Execute(conductor_->GetScreen(), element.get());
        }
        // For letter, wait, letter, the wait returns here and the second letter stays queued until
        // the playing state runs again.
        if (result != StatePlaying) return result;
    }
    // Arrives here with StatePlaying, whether the cap was reached or the queue ran out;
    // PlayingState tells the two apart by testing the queue.
    return result;
}

}  // namespace Scenario
