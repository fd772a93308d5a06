// The conductor's states and play modes on small scripts, with the injected clock and input fed
// through the platform's event intake.
#include <gtest/gtest.h>

#include "conductor/ConductorFixture.h"
#include "conductor/PlayingStates.h"
#include "conductor/ScenarioExecutor.h"
#include "conductor/TextWaitStates.h"
#include "control/Button.h"
#include "effect/ExchangeEffect.h"
#include "parts/Character.h"
#include "parts/ColorBoard.h"
#include "scenario/Element.h"

namespace conductortest {
namespace {

using Scenario::ScenarioConductor;

// A speaker line gives its page the line it stands on, as the speaker command does.
class SpeakerProbe : public Scenario::IElementStrategy {
public:
    // Returns StatePlaying so that the executor goes on to the page's letters in the same run. The
    // stored line becomes the page's key in the already-read record.
    int Execute(Scenario::ScenarioScreen* s, Scenario::Element* e) override {
        s->GetDialogueTextBox()->SetScriptLine(e->line);
        return Scenario::StatePlaying;
    }
};

class ConductorStates : public ConductorTest {
protected:
    // Call it before the first Step of a script with ＠ lines: those reach the executor as "name"
    // elements, and each takes whatever command stands under that name when it runs.
    void UseSpeakerProbe() { conductor->GetExecutor().SetCommand("name", std::make_unique<SpeakerProbe>()); }
    Parts::TextBox& Box() { return screen.dialogue; }
    // Runs frames until the conductor waits on a page.
    void ToNextPage() {
        // The limit of 20 frames makes a conductor that never reaches a page fail the assertion
        // below instead of looping forever. If it already waits on a page no frame runs, so a test
        // must leave the current page before asking for the next. A failed ASSERT returns from
        // this helper only; the calling test goes on.
        for (int i = 0; i < 20 && conductor->GetStateId() != Scenario::StateTextWait; ++i) Step();
        ASSERT_EQ(conductor->GetStateId(), Scenario::StateTextWait);
    }
};

TEST_F(ConductorStates, APageWaitsForAClickAndTheFirstClickShowsTheRest) {
    Scripts({{"s", "あいう<pb>\nえお<pb>\n"}});
    conductor->Start("s");
    Step();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StateTextWait);
    // All three letters are in the box after one frame, although they are not all shown yet:
    // running the elements and revealing the letters are separate steps.
    EXPECT_EQ(Box().LetterCount(), 3);
    EXPECT_EQ(RunQueueText(), "\n");  // the line feed of the page's line waits for the next page
    // The page break only sets this flag. The box keeps its text while the reader looks at it and
    // is cleared when playing goes on.
    EXPECT_EQ(conductor->GetPagePending(), 1);

    Step();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StateTextWait);
    // The letters are still appearing here, so this click is spent on showing them all and the
    // state stays StateTextWait. Only the second click, on a fully shown page, leaves it.
    Click();
    Step();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StateTextWait);
    EXPECT_TRUE(Box().IsRevealComplete());
    Click();
    Step();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);

    ToNextPage();
    EXPECT_EQ(Box().LetterCount(), 2);  // the next page cleared the box before it ran
    // The flag was cleared together with the box and is set again by this page's own break.
    EXPECT_EQ(conductor->GetPagePending(), 1);
}

TEST_F(ConductorStates, AWheelMovementAdvancesLikeAClick) {
    Scripts({{"s", "あ<pb>\nい<pb>\n"}});
    conductor->Start("s");
    ToNextPage();
    // With the page fully shown, a single movement is enough to leave it; otherwise the movement
    // could go into showing the rest.
    Box().RevealAll();
    Wheel(-1);
    Step();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);
}

TEST_F(ConductorStates, AutoModeAdvancesAfterTheDelayOfItsSpeed) {
    struct Case {
        int speed;
        bool voice;
        int letters;
        platform::clock::Millis delay;
    };
    // Without a voice the delay grows with the letters at a rate set by the speed: 10 letters at
    // speed 2 take 10 * 600 = 6000 ms, 4 at speed 0 take 4 * 100 = 400, 3 at speed 1 take 3 * 400
    // = 1200. After a voice the letter rate does not apply: 20 letters at speed 1 wait 2000 ms,
    // not 8000, and at speed 0 not at all.
    const Case cases[] = {
        {1, true, 20, 2000}, {0, true, 20, 0}, {2, false, 10, 6000}, {0, false, 4, 400}, {1, false, 3, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " voice " << c.voice);
        std::string page(static_cast<std::size_t>(c.letters), 'a');
        Scripts({{"s", page + "<pb>\nz<pb>\n"}});
        preference->AutoModeSpeed = c.speed;
        conductor->SetMode(Scenario::ModeAuto);
        conductor->Start("s");
        ToNextPage();
        Box().RevealAll();
        if (c.voice) {
            Box().SetVoiceName("v");
            Step();  // the voice plays: the page waits whatever the time
            EXPECT_EQ(conductor->GetStateId(), Scenario::StateTextWait);
            Box().SetVoiceFinished(1);  // what the box does when the voice ends
            // The delay after a voice counts from the voice's end, so the test moves the start of
            // the wait to the present moment.
            conductor->SetWaitStart(clock.Now());
        }
        const platform::clock::Millis start = conductor->GetWaitStart();
        // A delay of 0 has no earlier moment that still waits; start - 1 would put the clock
        // before the wait began.
        if (c.delay > 0) {
            clock.Set(start + c.delay - 1);
            Step();
            EXPECT_EQ(conductor->GetStateId(), Scenario::StateTextWait);
        }
        // The bound is inclusive: with a delay of 1200 the page still waits at 1199 and is left at
        // exactly 1200.
        clock.Set(start + c.delay);
        Step();
        EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);
        // Leaving the page resets the wait and the voice name, so neither carries over into the
        // next page's delay.
        EXPECT_EQ(conductor->GetWaitStart(), 0u);
        EXPECT_TRUE(Box().GetVoiceName().empty());
    }
}

TEST_F(ConductorStates, SkipReadStopsAtTheFirstUnreadPageAndSkipAllDoesNot) {
    const std::string script = "＠ア\n一<pb>\n＠イ\n二<pb>\n＠ウ\n三<pb>\n";
    for (int mode : {Scenario::ModeSkipRead, Scenario::ModeSkipAll}) {
        SCOPED_TRACE(mode);
        Scripts({{"s", script}});
        alreadyRead->Clear();
        UseSpeakerProbe();
        conductor->SetMode(mode);
        conductor->Start("s");
        // Only the first page is marked, so the second is the first unread one.
        alreadyRead->MarkRead("s", 0);
        ToNextPage();
        Step();  // a read page passes at once
        EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);
        EXPECT_TRUE(Box().IsRevealComplete());
        ToNextPage();
        EXPECT_EQ(Box().GetScriptLine(), 2);
        Step();
        if (mode == Scenario::ModeSkipRead) {
            // The unread page stops skipping and waits for a click; it counts as read once left.
            EXPECT_EQ(conductor->GetMode(), Scenario::ModeNormal);
            EXPECT_EQ(conductor->GetStateId(), Scenario::StateTextWait);
            EXPECT_FALSE(alreadyRead->IsRead("s", 2));
            Box().RevealAll();
            Click();
            Step();
            EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);
        } else {
            EXPECT_EQ(conductor->GetMode(), Scenario::ModeSkipAll);
            EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);
        }
        // Both ways of leaving the page record it: the click in normal mode and the pass without a
        // click in skip-all mode.
        EXPECT_TRUE(alreadyRead->IsRead("s", 2));
    }
}

TEST_F(ConductorStates, JumpModeRunsThroughPagesAndWaitsWithoutShowingThem) {
    Scripts({{"s", "一二<pb>\n<wait time=\"1000\">\n三<wait key=\"true\">\n四<pb>\n"}});
    conductor->SetMode(Scenario::ModeJump);
    conductor->Start("s");
    for (int i = 0; i < 10; ++i) {
        Step();
        EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);
    }
    // In jump mode the letters are not even put into the box, so there is nothing to clear or
    // reveal afterwards.
    EXPECT_EQ(Box().LetterCount(), 0);
    EXPECT_FALSE(conductor->GetParser().IsLoaded());  // the script was read to its end
    EXPECT_FALSE(conductor->HasWorker());
    EXPECT_EQ(conductor->GetWaitStart(), 0u);  // the waits did nothing
}

TEST_F(ConductorStates, AJumpStartsOnceTheCoveringBoardIsOpaque) {
    Scripts({{"s", "一<pb>\n"}});
    conductor->Start("s");
    auto* cover = objects->AddObject(19, std::make_unique<Parts::ColorBoard>());
    cover->CreateBoard(1024);
    cover->SetName(ScenarioConductor::kJumpBoardName);
    cover->SetAlpha(100);
    cover->SetState(Parts::ColorBoard::FadingIn);
    // This board is the witness for the layers: it must survive while the jump is pending and be
    // gone once the jump clears them.
    objects->AddObject(3, std::make_unique<Parts::ColorBoard>());
    conductor->SetMode(Scenario::ModeJumpPending);

    // The cover's alpha is 100, short of 255, so the frame leaves the mode pending and runs no
    // script; the page's letter stays out of the box.
    Step();
    EXPECT_EQ(conductor->GetMode(), Scenario::ModeJumpPending);
    EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);
    EXPECT_EQ(Box().LetterCount(), 0);  // no state ran
    EXPECT_EQ(objects->CountOnLayer(3), 1u);

    cover->SetAlpha(255);
    // This frame clears the layers and destroys the cover, so the cover pointer must not be used
    // after it. The board is looked up again by its name.
    Step();
    EXPECT_EQ(conductor->GetMode(), Scenario::ModeJump);
    EXPECT_EQ(objects->CountOnLayer(3), 0u);
    ASSERT_EQ(objects->CountOnLayer(19), 1u);
    auto* black = dynamic_cast<Parts::ColorBoard*>(objects->FindObject(19, ScenarioConductor::kJumpBoardName));
    ASSERT_NE(black, nullptr);
    // A new board (the cover is gone with the layers; its address may come back): black and
    // standing still.
    EXPECT_EQ(black->GetState(), Parts::ColorBoard::Shown);
    EXPECT_EQ(black->GetAlpha(), 255);
}

TEST_F(ConductorStates, StartAndResumeKeepThePlayModeAndFindTheirLines) {
    Scripts({{"five", "<pb>\na<pb>\nb\nc\nd\n"}});
    conductor->SetMode(Scenario::ModeAuto);
    conductor->Start("five");
    EXPECT_EQ(conductor->GetMode(), Scenario::ModeAuto);
    EXPECT_EQ(RunQueueText(), "pb");  // the first block is its first line alone
    EXPECT_TRUE(conductor->HasWorker());
    EXPECT_EQ(variables->CurrentScenario, "five");
    EXPECT_EQ(Box().GetScenarioName(), "five");
    EXPECT_EQ(screen.phone.GetScenarioName(), "five");
    // The "pb" was the last element of its block: the next block is handed over in that frame.
    Step();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StateTextWait);
    EXPECT_EQ(RunQueueText(), "a pb \n");

    conductor->Resume("five", 10);
    EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);
    ASSERT_EQ(conductor->GetRunQueue().Count(), 1u);
    EXPECT_EQ(conductor->GetRunQueue().Elements().front()->name, "scenarioEnd");
    EXPECT_EQ(conductor->GetRunQueue().Elements().front()->line, 5);
    EXPECT_FALSE(conductor->HasWorker());
    EXPECT_EQ(variables->CurrentLine, 10);
    EXPECT_EQ(conductor->GetMode(), Scenario::ModeAuto);
}

TEST_F(ConductorStates, AMissingScriptIdlesAfterStartAndStopsAfterResume) {
    Scripts({{"s", "a<pb>\n"}});
    conductor->Start("missing");
    EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);
    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_FALSE(conductor->HasWorker());
    }
    EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);

    // A script is started first so that the failed resume has a worker and queued elements to
    // drop.
    conductor->Start("s");
    conductor->Resume("missing", 0);
    EXPECT_EQ(conductor->GetStateId(), Scenario::StateStopped);
    EXPECT_FALSE(conductor->HasWorker());
    EXPECT_TRUE(conductor->GetRunQueue().IsEmpty());
    // The stop lasts: a further frame does not bring the conductor back to playing.
    Step();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StateStopped);
}

TEST_F(ConductorStates, APendingPageIsClearedOnceABoxIsActive) {
    Scripts({{"s", "a<pb>\nb<pb>\n"}});
    // This letter stands for an older page. The count of 1 after the first frame shows both that
    // the box was not cleared and that "a" did not go into it.
    Box().AppendLetter("x");
    screen.SetActiveTextBoxKind(Scenario::ScenarioScreen::NoBox);
    conductor->Start("s");
    Step();
    EXPECT_EQ(conductor->GetPagePending(), 1);  // no box: the elements ran, the flag stays
    EXPECT_EQ(Box().LetterCount(), 1);
    Click();
    Step();  // no box: a click leaves the page
    EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);
    screen.SetActiveTextBoxKind(Scenario::ScenarioScreen::DialogueBox);
    // The clearing comes before anything new is written, and the second page's elements have not
    // run yet in this frame: hence no letters and no newly set flag.
    Step();
    EXPECT_EQ(conductor->GetPagePending(), 0);
    EXPECT_EQ(Box().LetterCount(), 0);
}

TEST_F(ConductorStates, TheExecutorStopsAtTheFirstWaitAndSkipsUnknownNames) {
    auto push = [&](const char* name, const char* value = nullptr) {
        auto e = std::make_unique<Scenario::Element>(name);
        // Without a value the element gets no attribute at all, rather than an empty one.
        if (value) e->AddAttribute("value", value);
        conductor->GetRunQueue().Push(std::move(e));
    };
    Scenario::ScenarioExecutor& executor = conductor->GetExecutor();
    EXPECT_EQ(executor.Execute(), Scenario::StatePlaying);  // an empty queue

    push("letter", "a");
    push("letter", "b");
    push("pb");
    push("letter", "c");
    // The break ends the run after two letters; "c" stays queued for the next call.
    EXPECT_EQ(executor.Execute(), Scenario::StateTextWait);
    EXPECT_EQ(RunQueueText(), "c");
    EXPECT_EQ(Box().LetterCount(), 2);

    conductor->GetRunQueue().Clear();
    // Neither name has a command. Both elements are taken off the queue without ending the run, so
    // an unknown tag cannot block a script.
    push("block");
    push("nosuchcommand");
    EXPECT_EQ(executor.Execute(), Scenario::StatePlaying);
    EXPECT_TRUE(conductor->GetRunQueue().IsEmpty());
    for (const char* keyword : Scenario::ScenarioExecutor::kKeywords) EXPECT_NE(executor.Find(keyword), nullptr) << keyword;
    EXPECT_EQ(executor.Find("block"), nullptr);
}

TEST_F(ConductorStates, WaitCommands) {
    struct Case {
        const char* tag;
        int mode;
        platform::clock::Millis lastWaiting;  // the last time after the command that still waits
        int state;                            // the state the command leads to
    };
    // A negative or unreadable time counts as 0, and key="no" makes a plain time wait. When
    // skipping, the command still leads to its wait state, but the next frame leaves it.
    const Case cases[] = {
        {"<wait key=\"true\" time=\"3000\">", Scenario::ModeNormal, 3000, Scenario::StateKeyWait},
        {"<wait time=\"500\">", Scenario::ModeNormal, 500, Scenario::StateTimeWait},
        {"<wait time=\"500\">", Scenario::ModeSkipAll, 0, Scenario::StateTimeWait},
        {"<wait time=\"-20\">", Scenario::ModeNormal, 0, Scenario::StateTimeWait},
        {"<wait time=\"x\" key=\"no\">", Scenario::ModeNormal, 0, Scenario::StateTimeWait},
        {"<wait key=\"true\">", Scenario::ModeSkipRead, 0, Scenario::StateKeyWait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Scripts({{"s", std::string(c.tag) + "\nz<pb>\n"}});
        conductor->SetMode(c.mode);
        conductor->Start("s");
        const platform::clock::Millis issued = clock.Now();
        Step();
        ASSERT_EQ(conductor->GetStateId(), c.state);
        const bool skipping = c.mode != Scenario::ModeNormal;
        // A skipped wait has no moment at which it still holds, so there is nothing to check
        // before the final step.
        if (!skipping) {
            clock.Set(issued + c.lastWaiting);
            Step();
            EXPECT_EQ(conductor->GetStateId(), c.state);
        }
        // Here the bound is exclusive, unlike the auto mode delay: a wait of 500 still holds at
        // 500 and ends at 501. A wait of 0 therefore holds until the clock has moved by 1.
        clock.Set(issued + c.lastWaiting + 1);
        Step();
        EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);
    }

    // A key wait without a time-out waits for the click; an auto key wait counts 400 ms a letter.
    Scripts({{"s", "abcdefghijkl<wait key=\"true\">\nz<pb>\n"}});
    // Start keeps the play mode, so a skip mode left from the table would end the key wait at
    // once.
    conductor->SetMode(Scenario::ModeNormal);
    conductor->Start("s");
    Step();
    ASSERT_EQ(conductor->GetStateId(), Scenario::StateKeyWait);
    clock.Advance(100000);
    Step();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StateKeyWait);
    conductor->SetMode(Scenario::ModeAuto);
    // The 100000 ms already waited exceed the 12 * 400 = 4800 ms of the auto delay, so without a
    // new start the wait would end in the next frame. From here it holds at 4799 and ends at 4800.
    conductor->SetWaitStart(clock.Now());
    const platform::clock::Millis start = clock.Now();
    clock.Set(start + 12 * 400 - 1);
    Step();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StateKeyWait);
    clock.Set(start + 12 * 400);
    Step();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);
}

TEST_F(ConductorStates, AWaitInsideAChoiceBlockOrAJumpChangesNothing) {
    for (int mode : {Scenario::ModeNormal, Scenario::ModeJump}) {
        Scripts({{"s", "<wait key=\"true\" time=\"50\">\n"}});
        conductor->Start("s");
        conductor->SetMode(mode);
        // Each round has one reason alone to ignore the wait: the choice block in normal mode, the
        // jump without a block.
        conductor->SetItemBlock(mode == Scenario::ModeNormal ? 1 : 0);
        // A wait of its own began earlier; the clock has moved on since.
        conductor->StartWait(9);
        const platform::clock::Millis start = conductor->GetWaitStart();
        // The clock moves so that a wait wrongly begun anew would show a different start; its
        // length would be 50 instead of 9.
        clock.Advance(1);
        EXPECT_EQ(conductor->GetExecutor().Execute(), Scenario::StatePlaying);
        EXPECT_EQ(conductor->GetWaitStart(), start);
        EXPECT_EQ(conductor->GetWaitDuration(), 9u);
    }
}

TEST_F(ConductorStates, TheBoxWaitHoldsWhileTheBoxSlidesButNotWhileSkipping) {
    Scripts({{"s", "a<pb>\n"}});
    conductor->Start("s");
    conductor->SetStateId(Scenario::StateTextBoxWait);
    Box().ForceWindowState(Parts::TextBox::ComingIn);
    Step();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StateTextBoxWait);
    conductor->SetMode(Scenario::ModeAuto);
    Step();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StateTextBoxWait);
    // The box is still coming in, so it is the skip mode alone that ends the wait; auto mode above
    // did not.
    conductor->SetMode(Scenario::ModeSkipRead);
    Step();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);

    conductor->SetMode(Scenario::ModeNormal);
    conductor->SetStateId(Scenario::StateTextBoxWait);
    Box().ForceWindowState(Parts::TextBox::Shown);
    Step();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);
}

TEST_F(ConductorStates, TheEffectWaitEndsWhenTheTransitionSettles) {
    Scripts({{"s", "a<pb>\n"}});
    conductor->Start("s");
    // A transition that settles when the test says so.
    struct Settling : Effect::ExchangeEffect {
        void Settle() { state = Settled; }
    };
    screen.StartTransition(std::make_unique<Settling>());
    // The screen owns the transition after the move, so the test reaches it through the screen.
    Settling& transition = static_cast<Settling&>(*screen.GetTransition());
    conductor->SetStateId(Scenario::StateEffectWait);
    Step();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StateEffectWait);
    transition.Settle();
    Step();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);
    // The wait must also end when the screen's transition has been ended from outside, not only
    // when one settles.
    conductor->SetStateId(Scenario::StateEffectWait);
    screen.EndTransition();
    Step();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);
}

TEST_F(ConductorStates, AfterASubScreenTheModesEndWhenTheSettingSaysSo) {
    Scripts({{"s", "a<pb>\n"}});
    // The box keeps plain pointers to these locals, so they must be taken out again before the
    // test returns.
    Control::Button autoButton, skipButton, jumpButton;
    Box().SetModeButtons(&skipButton, &autoButton);
    screen.dialogue.SetJumpButtonForTest(&jumpButton);
    for (int selectStop : {0, 1}) {
        SCOPED_TRACE(selectStop);
        preference->SelectStop = selectStop;
        preference->JumpMode = 0;
        conductor->Start("s");
        conductor->SetMode(Scenario::ModeAuto);
        conductor->SetStateId(Scenario::StateSceneWait);
        autoButton.SetSelected(1);
        // Set anew in each round: the return from the sub screen has to put it back to 0 whatever
        // SelectStop says.
        variables->SetVariable("CWJumpButtonDisable", 1);
        Step();
        EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);
        // With SelectStop 0 both the auto mode and its lit button survive; with 1 both go, so that
        // button and mode keep agreeing.
        EXPECT_EQ(conductor->GetMode(), selectStop ? Scenario::ModeNormal : Scenario::ModeAuto);
        EXPECT_EQ(autoButton.GetSelected(), selectStop ? 0 : 1);
        EXPECT_EQ(jumpButton.GetEnabled(), 0);  // it follows the jump setting
        EXPECT_EQ(variables->GetVariable("CWJumpButtonDisable"), 0);
    }
    Box().SetModeButtons(nullptr, nullptr);
    screen.dialogue.SetJumpButtonForTest(nullptr);
}

TEST_F(ConductorStates, TheEndOfAPageShowsTheWaitingCharacterOfEachLayer) {
    for (bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce);
        auto* shown = objects->AddObject(4, std::make_unique<Parts::Character>());
        shown->SetState(Parts::Character::Shown);
        shown->SetAlpha(255);
        auto* waiting = objects->AddObject(4, std::make_unique<Parts::Character>());
        // A delay of 500 and an expression change due after 300 are both still open; the end of
        // the page must settle them without the clock moving.
        waiting->Show(500);
        waiting->SetExpressionState(0, 2, 300);
        // A layer without a waiting character keeps its picture.
        auto* alone = objects->AddObject(5, std::make_unique<Parts::Character>());
        alone->SetState(Parts::Character::Shown);
        alone->SetAlpha(255);

        Scenario::TextWaitState::ResetFaces(atOnce);
        EXPECT_EQ(shown->GetState(), Parts::Character::FadingOut);
        // At once means alpha 0 immediately, though the state is still FadingOut; otherwise the
        // fade starts from the full 255.
        EXPECT_EQ(shown->GetAlpha(), atOnce ? 0 : 255);
        EXPECT_EQ(waiting->GetState(), atOnce ? Parts::Character::Shown : Parts::Character::FadingIn);
        EXPECT_EQ(waiting->GetShowDelay(), 0);
        EXPECT_EQ(waiting->GetExpression(), 2);
        EXPECT_EQ(waiting->GetExpressionTimer(), 0);
        EXPECT_EQ(alone->GetState(), Parts::Character::Shown);
        // The second round adds its characters to the same layers, so those of the first must be
        // gone. The pointers above end here.
        objects->ClearAllLayers();
    }
}

}  // namespace
}  // namespace conductortest
