#include "conductor/ScenarioConductor.h"

#include "conductor/ClickState.h"
#include "conductor/PlayingStates.h"
#include "conductor/ScenarioExecutor.h"
#include "conductor/ScenarioScreen.h"
#include "conductor/SelectState.h"
#include "conductor/TextWaitStates.h"
#include "conductor/WaitStates.h"
#include "parts/ColorBoard.h"
#include "parts/ObjectManager.h"
#include "platform/geometry.h"
#include "textbox/DialogueTextBox.h"
#include "variable/Preference.h"
#include "variable/VariableManager.h"

namespace Scenario {

using platform::kScreenSize;

ScenarioConductor::ScenarioConductor()
    : fillQueue_(std::make_unique<ElementCollector>()),
      runQueue_(std::make_unique<ElementCollector>()),
      parser_(std::make_unique<ScenarioParser>(*fillQueue_)),
      executor_(std::make_unique<ScenarioExecutor>(this)) {
    autoIcon_.Load();
    skipIcon_.Load();
    states_[StatePlaying] = std::make_unique<PlayingState>();
    states_[StateKeyWait] = std::make_unique<KeyWaitState>();
    states_[StateTimeWait] = std::make_unique<TimeWaitState>();
    states_[StateSelect] = std::make_unique<SelectState>();
    states_[StateTextWait] = std::make_unique<TextWaitState>();
    states_[StateTextBoxWait] = std::make_unique<TextBoxWaitState>();
    states_[StateEffectWait] = std::make_unique<EffectWaitState>();
    states_[StateSceneWait] = std::make_unique<SceneWaitState>();
    states_[StateClick] = std::make_unique<ClickState>();
}

ScenarioConductor::~ScenarioConductor() {
    Stop();
    autoIcon_.Unload();
    skipIcon_.Unload();
    // A box keeps listening to its page's voice; it must not write this conductor's wait clock
    // from the sound timer once the conductor is freed.
    if (screen_) {
        for (Parts::TextBox* box : {static_cast<Parts::TextBox*>(screen_->dialogueTextBox), screen_->monologueTextBox,
                                    screen_->mobilePhoneTextBox}) {
            if (box && box->GetConductor() == this) box->SetConductor(nullptr);
        }
    }
}

IScenarioState* ScenarioConductor::GetState(int id) const {
    auto it = states_.find(id);
    return it == states_.end() ? nullptr : it->second.get();
}

void ScenarioConductor::Update() {
    // The notice's sparkles never finish by themselves: a stopped burst goes once it has faded.
    if (screen_) screen_->CollectSkinshipGlitter();
    IScenarioState* current = GetState(state);
    if (!current) return;
    int next = state;
    switch (mode) {
        case ModeNormal:
            next = current->Update(screen_);
            break;
        case ModeAuto:
            autoIcon_.Update();
            next = current->UpdateAuto(screen_);
            break;
        case ModeSkipRead:
        case ModeSkipAll:
        case ModeJump:
            skipIcon_.Update();
            next = current->UpdateSkip(screen_);
            break;
        case ModeJumpPending:
            skipIcon_.Update();
            UpdateJumpPending();
            break;
        default:
            break;
    }
    // The operation may have restarted the script (state 1) or stopped it (0).
    if (next != state) {
        if (IScenarioState* leaving = GetState(state)) leaving->Leave(screen_);
        if (IScenarioState* entering = GetState(next)) entering->Enter(screen_);
        state = next;
    }
}

void ScenarioConductor::UpdateJumpPending() {
    Parts::ObjectManager* objects = Parts::ObjectManager::GetCurrent();
    if (!objects) return;
    auto* cover = dynamic_cast<Parts::ColorBoard*>(objects->FindObject(19, kJumpBoardName));
    if (!cover || cover->GetAlpha() != 255) return;
    objects->ClearAllLayers();
    auto black = std::make_unique<Parts::ColorBoard>();
    black->CreateBoard(kScreenSize.width);
    black->SetName(kJumpBoardName);
    black->SetBlack();
    black->SetAlpha(255);
    black->SetState(Parts::ColorBoard::Shown);
    objects->AddObject(19, std::move(black));
    mode = ModeJump;
}

void ScenarioConductor::Draw() {
    if (IScenarioState* current = GetState(state)) current->DrawExtra(screen_);
}

void ScenarioConductor::PrepareParsing() {
    parser_->SetContext(Variable::Preference::GetGivenName(), screen_ != nullptr);
    if (!screen_) return;
    Parts::TextBox* boxes[] = {screen_->dialogueTextBox, screen_->monologueTextBox, screen_->mobilePhoneTextBox};
    for (Parts::TextBox* box : boxes) {
        if (box) box->SetScenarioName(scenarioName_);
    }
}

void ScenarioConductor::Start(const std::string& name) {
    Stop();
    parser_->Open(name);
    scenarioName_ = name;
    if (auto* variables = Variable::VariableManager::GetInstance()) variables->CurrentScenario = name;
    PrepareParsing();
    parser_->ParseAhead();
    SwapAndParse();
    state = StatePlaying;
    pagePending = 1;
    itemBlock = 0;
}

void ScenarioConductor::Resume(const std::string& name, int line) {
    Stop();
    if (!parser_->Open(name)) return;
    scenarioName_ = name;
    if (auto* variables = Variable::VariableManager::GetInstance()) {
        variables->CurrentScenario = name;
        variables->CurrentLine = line;
    }
    PrepareParsing();
    parser_->SkipLines(line);
    parser_->ParseAhead();
    SwapAndParse();
    state = StatePlaying;
}

void ScenarioConductor::JoinWorker(bool cancelWarmup) {
    if (!worker_.joinable()) return;
    // Skipping pages, or stopping, wants the worker back at once: the pictures not made yet are
    // made when letters need them. Otherwise the page before has been read for far longer than
    // the pictures take, and the join finds the worker done.
    if (cancelWarmup || mode == ModeSkipRead || mode == ModeSkipAll || mode == ModeJump || mode == ModeJumpPending) {
        warmup_.Cancel();
    }
    worker_.join();
}

void ScenarioConductor::SwapAndParse() {
    JoinWorker();
    fillQueue_->Swap(*runQueue_);
    // With nothing loaded (the script ended, or it could not be opened) a worker would find
    // nothing: none is started, so an idle conductor costs nothing per frame.
    if (!parser_->IsLoaded()) return;
    warmup_.CopyFonts(screen_);
    worker_ = std::thread(ParserThreadProc, this);
}

void ScenarioConductor::ParserThreadProc(ScenarioConductor* conductor) {
    conductor->parser_->ParseAhead();
    conductor->warmup_.Prepare(*conductor->fillQueue_);
}

void ScenarioConductor::Stop() {
    JoinWorker(true);
    parser_->Close();
    fillQueue_->Clear();
    runQueue_->Clear();
    state = StateStopped;
    itemBlock = 0;
    ifResult = 0;
}

}  // namespace Scenario
