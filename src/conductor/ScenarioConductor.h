// Runs one scenario script inside the scenario screen. It owns the parser, the executor, the two
// element queues, the nine states and the parse-ahead worker: the first block of a script is
// parsed on the main thread, every later one on the worker while the executor runs the previous
// block, and the two queues are exchanged only while no worker runs. Every frame the current
// state decides, by the play mode, which state comes next.
//
// The play mode, the state number, the wait clock and the page and block flags are shared
// (PlayFields): the text boxes, the screen, the commands and the save files read and write them
// through its calls.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <thread>

#include "conductor/IScenarioState.h"
#include "conductor/LetterWarmup.h"
#include "parts/AutoIcon.h"
#include "parts/SkipIcon.h"
#include "scenario/Element.h"
#include "scenario/PlayFields.h"
#include "scenario/ScenarioParser.h"

namespace Scenario {

class ScenarioExecutor;
class ScenarioScreen;

class ScenarioConductor : public PlayFields {
public:
    // The name of the black board that covers the screen while a jump starts and runs.
    static constexpr const char* kJumpBoardName = "SelectSkipColorBoard";

    ScenarioConductor();
    ~ScenarioConductor() override;
    ScenarioConductor(const ScenarioConductor&) = delete;
    ScenarioConductor& operator=(const ScenarioConductor&) = delete;

    // The hosting screen, set right after construction; not owned.
    void SetScreen(ScenarioScreen* screen) { screen_ = screen; }
    ScenarioScreen* GetScreen() const { return screen_; }

    // One frame.
    void Update();
    // The current state's extra drawing.
    void Draw();

    // Runs a script from its first line (page pending, outside choice blocks). A missing script
    // leaves the conductor idling in the playing state.
    void Start(const std::string& name);
    // Runs a script from a 0-based line; a missing script leaves the conductor stopped.
    void Resume(const std::string& name, int line);
    // Stops the worker, frees the script and empties both queues; the play mode stays.
    void Stop();
    // Hands the parsed block to the executor and starts parsing the next one.
    void SwapAndParse();

    const std::string& GetScenarioName() const { return scenarioName_; }
    IScenarioState* GetState(int id) const;
    ElementCollector& GetRunQueue() { return *runQueue_; }
    ElementCollector& GetFillQueue() { return *fillQueue_; }
    ScenarioParser& GetParser() { return *parser_; }
    ScenarioExecutor& GetExecutor() { return *executor_; }
    bool HasWorker() const { return worker_.joinable(); }
    Parts::AutoIcon& GetAutoIcon() { return autoIcon_; }
    Parts::SkipIcon& GetSkipIcon() { return skipIcon_; }

private:
    static void ParserThreadProc(ScenarioConductor* conductor);
    // The worker's warm-up is cut short when asked, and whenever pages are skipped.
    void JoinWorker(bool cancelWarmup = false);
    // Copies what the worker will read (the given name, the screen's presence) and gives the
    // text boxes the scenario name, on the main thread, before any parsing of a script.
    void PrepareParsing();
    void UpdateJumpPending();

    std::string scenarioName_;
    ScenarioScreen* screen_ = nullptr;
    std::thread worker_;
    // Worker: after cutting a block, the pictures of its letters.
    LetterWarmup warmup_;
    std::unique_ptr<ElementCollector> fillQueue_;
    std::unique_ptr<ElementCollector> runQueue_;
    std::unique_ptr<ScenarioParser> parser_;
    std::unique_ptr<ScenarioExecutor> executor_;
    std::map<int, std::unique_ptr<IScenarioState>> states_;
    Parts::AutoIcon autoIcon_;
    Parts::SkipIcon skipIcon_;
};

}  // namespace Scenario
