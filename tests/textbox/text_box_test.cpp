// The message windows' base: the page's reveal, rubies, glossary links, the voice's end, the
// window's parts, the face pictures and the click-wait ornament.
#include <gtest/gtest.h>

#include "conductor/ScenarioConductor.h"
#include "conductor/ScenarioScreen.h"
#include "control/Button.h"
#include "parts/Animator.h"
#include "parts/BoardImages.h"
#include "parts/BoardOps.h"
#include "parts/Character.h"
#include "parts/ColorBoard.h"
#include "parts/Letter.h"
#include "textbox/DialogueTextBox.h"
#include "textbox/TextBoxFixture.h"

namespace textboxtest {
namespace {

using Parts::TextBox;

// Both ids belong to the glossary, and their flags start at 0, which means not seen yet. The word
// tests rely on that start value.
constexpr const char* kWord = "D辞書002";
constexpr const char* kOtherWord = "D辞書003";

// Builds a ruby that counts as placed without running Place, for tests that care about its reveal
// and not its position. Its letters are appended, so they start at alpha 0.
std::unique_ptr<TextBox::Ruby> PlacedRuby(int baseIndex, int letters) {
    auto ruby = std::make_unique<TextBox::Ruby>();
    ruby->baseIndex = baseIndex;
    ruby->rubyText = std::make_unique<Parts::Text>();
    for (int i = 0; i < letters; ++i) ruby->rubyText->AppendLetter("か", "メイリオ12", 0xFFFFFF);
    ruby->placed = 1;
    return ruby;
}

// ---- The page's reveal ----

TEST_F(TextBoxTest, TenLettersAtNormalSpeedShowOnePerTenthAndCompleteOnceTheLastIsOpaque) {
    AddLetters(10);
    const platform::clock::Millis start = platform::clock::Now();
    for (int step = 1; step <= 100; ++step) {
        Advance(10);
        // Load set the reveal time to the present, so the first letter also waits its 100 ms: step
        // 9 is still 0 letters and step 10 is one. The minimum holds the expectation at 10 from
        // step 100 on.
        ASSERT_EQ(box->GetMessage().revealed, std::min(10, step / 10)) << step * 10 << " ms";
        ASSERT_FALSE(box->IsRevealComplete()) << step * 10 << " ms";
    }
    // The tenth letter came at 1000 ms; 24 a frame brings it to 255 in the eleventh update.
    Advance(100);
    // Ten updates after its reveal the last letter stands at 10 * 24 = 240, so the update that
    // reveals a letter does not yet fade it.
    EXPECT_EQ(box->GetMessage().letters.back()->GetAlpha(), 240);
    EXPECT_FALSE(box->IsRevealComplete());
    Advance(10);
    EXPECT_TRUE(box->IsRevealComplete());
    // 1000 ms bring the tenth letter and eleven updates of 10 ms make it opaque, 1110 ms in all.
    EXPECT_EQ(platform::clock::Now() - start, 1110u);
}

TEST_F(TextBoxTest, RevealAllShowsThePageAndItsRubiesAndLeavesACompletePageAlone) {
    AddLetters(6);
    box->AddRuby(PlacedRuby(2, 2));
    auto open = std::make_unique<TextBox::Ruby>();  // not placed yet: not shown
    open->rubyText = std::make_unique<Parts::Text>();
    open->rubyText->AppendLetter("き", "メイリオ12", 0xFFFFFF);
    box->AddRuby(std::move(open));
    // After 150 ms one of the six letters has been revealed and is still fading, so RevealAll has
    // real work to do.
    Advance(150);
    ASSERT_FALSE(box->IsRevealComplete());

    box->RevealAll();
    EXPECT_TRUE(box->IsRevealComplete());
    EXPECT_EQ(box->GetMessage().revealed, 6);
    // RevealAll must set both the count and the alphas; with the count alone the letters would
    // still fade in over several frames and the page would not be complete.
    for (const Parts::Letter* letter : box->GetMessage().letters) EXPECT_EQ(letter->GetAlpha(), 255);
    EXPECT_EQ(box->GetRubies().front()->rubyText->GetAlpha(), 255);
    EXPECT_EQ(box->GetRubies().front()->rubyText->revealed, 0);  // its letters are shown all the same
    EXPECT_EQ(box->GetRubies().back()->rubyText->GetAlpha(), 0);

    // On a complete page nothing is touched, not even a ruby added since.
    box->AddRuby(PlacedRuby(0, 1));
    // RevealAll returns early on a complete page. This ruby is marked as placed, so the early
    // return is the one thing that keeps it at alpha 0.
    box->RevealAll();
    EXPECT_EQ(box->GetRubies().back()->rubyText->GetAlpha(), 0);
}

TEST_F(TextBoxTest, ARubyStartsRevealingWhenTheMessageReachesItsBase) {
    AddLetters(4);
    // The base index 4 equals the number of letters before it, and three more letters follow, so
    // the message is still revealing when the ruby starts.
    box->AddRuby(PlacedRuby(4, 2));
    AddLetters(3);
    const Parts::Text& ruby = *box->GetRubies().front()->rubyText;
    Advance(390);
    EXPECT_EQ(box->GetMessage().revealed, 3);
    EXPECT_EQ(ruby.revealed, 0);
    EXPECT_EQ(ruby.GetAlpha(), 0);
    Advance(10);  // the fourth letter shows, and the ruby's first with it
    EXPECT_EQ(box->GetMessage().revealed, 4);
    EXPECT_EQ(ruby.revealed, 1);
    // From its start the ruby keeps the pace of the message, so its second letter comes 100 ms
    // after its first. By then the first letter has begun to fade in, which gives the ruby an
    // alpha above 0.
    Advance(100);
    EXPECT_EQ(ruby.revealed, 2);
    EXPECT_GT(ruby.GetAlpha(), 0);
}

TEST_F(TextBoxTest, ARubyIsCentredOverItsBaseEightPixelsAboveTheLine) {
    struct Case {
        int before, after, rubyWidth, x;
    };
    // The offset is before + ((after - before) - rubyWidth) / 2. For the second row (60 - 41) / 2
    // is 9, which gives 109; for the third (40 - 61) / 2 is -10, which gives 90, where rounding
    // down would give 89.
    const Case cases[] = {
        {100, 160, 40, 110},  // the base is 60 wide, the reading 40
        {100, 160, 41, 109},  // halves round toward zero
        {100, 140, 61, 90},   // a reading wider than its base stands out on both sides
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Parts::Text message;
        message.x = 200;
        message.y = 300;
        message.penX = c.after;
        message.penY = 30;
        TextBox::Ruby ruby;
        // Without a text Place must return untouched and leave placed at 0, so that the same ruby
        // can be placed later, as happens a few lines below.
        ruby.Place(message, c.before);
        EXPECT_EQ(ruby.placed, 0);  // nothing to place yet
        ruby.rubyText = std::make_unique<Parts::Text>();
        // Place reads the width of the reading from its pen, so setting the pen stands in for
        // letters of that total width.
        ruby.rubyText->penX = c.rubyWidth;
        ruby.Place(message, c.before);
        EXPECT_EQ(ruby.rubyText->x, 200 + c.x) << c.before << ".." << c.after << " / " << c.rubyWidth;
        EXPECT_EQ(ruby.rubyText->y, 300 + 30 - 8);
        EXPECT_EQ(ruby.placed, 1);
    }
}

// A letter without a board reads as alpha 0 and no fade can raise it, so the completeness check
// has to pass over it. Otherwise a page with an empty character would wait for ever.
TEST_F(TextBoxTest, ALetterWithoutAPictureCountsAsShown) {
    AddLetters(2);
    AddLetters(1, "");  // an empty character builds no board
    ASSERT_EQ(box->GetMessage().letters.back()->board, nullptr);
    Advance(600);
    EXPECT_TRUE(box->IsRevealComplete());
}

// ---- Glossary links ----

class WordLinkTest : public TextBoxTest {
protected:
    // Moves the message away from the origin, so that a link kept in message coordinates and one
    // kept in screen coordinates give different numbers. With the default rectangle a link covers
    // 100 to 130 across and 410 to 440 down.
    void SetUp() override {
        TextBoxTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        box->GetMessageForTest().x = 100;
        box->GetMessageForTest().y = 400;
    }
    // A link over (left, top)-(right, bottom) of the message for letter `index` of the word.
    void Link(const std::string& word, int index, int left = 0, int top = 10, int right = 30, int bottom = 40) {
        // AddWordLink takes its word from the open id, so the id is set just before and cleared
        // straight after, as for a word that has ended.
        box->SetWordId(word);
        box->AddWordLink(left, top, right, bottom, index);
        box->SetWordId(std::string());
    }
    // One frame of the box with the pointer at (x, y) of the screen, clicking or not.
    void FrameAt(int x, int y, bool click) {
        // The pointer and the click are set before the frame begins, so that the update inside it
        // sees both.
        PointAt(x, y);
        if (click) Click();
        Frame([&] { box->Update(); });
    }
};

TEST_F(WordLinkTest, TheLinkTakesTheLetterOnScreenAndTheFirstLinkOfALetterStays) {
    box->AddWordLink(0, 10, 30, 40, 0);  // no word open: nothing
    EXPECT_TRUE(box->GetWordLinks().empty());
    Link(kWord, 3);
    // The second word asks for letter 3 again, with another rectangle. The entry made first must
    // survive in both its word and its edges.
    Link(kOtherWord, 3, 50, 50, 60, 60);
    ASSERT_EQ(box->GetWordLinks().size(), 1u);
    const TextBox::WordLink& link = box->GetWordLinks().at(3);
    EXPECT_EQ(link.wordId, kWord);
    EXPECT_EQ(link.left, 100);
    EXPECT_EQ(link.top, 410);
    EXPECT_EQ(link.right, 130);
    EXPECT_EQ(link.bottom, 440);
}

TEST_F(WordLinkTest, ThePointerCountsFromTheTopToTwentyAboveTheBottom) {
    Link(kWord, 0);
    box->GetMessageForTest().revealed = 1;
    struct Case {
        int x, y;
        bool hand;
    };
    // The link spans 410 to 440, and its last 20 pixels do not count, so the active rows are 410
    // to 420. The edges themselves count: 420 is in and 421 is out, 100 and 130 are in, 99 and 131
    // are out.
    const Case cases[] = {{100, 410, true}, {130, 420, true}, {115, 415, true}, {115, 409, false},
                          {115, 421, false}, {99, 415, false}, {131, 415, false}};
    for (const Case& c : cases) {
        FrameAt(c.x, c.y, false);
        EXPECT_EQ(Cursor(), c.hand ? Input::MouseDecorater::Hand : Input::MouseDecorater::Arrow) << c.x << "," << c.y;
    }
}

TEST_F(WordLinkTest, AClickOpensTheLowestLetterOfTheWordsUnderThePointerAndIsSwallowed) {
    // Both words cover the same rectangle, and the one on the higher letter is added first. The
    // choice must therefore follow the letter index and not the order of adding.
    Link(kOtherWord, 5);
    Link(kWord, 3);
    box->GetMessageForTest().revealed = 5;
    const Tips::TipsManager::Tip* tip = tips->FindTip(kWord);
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(systemVariables->GetSystemInt(kWord), 0);
    FrameAt(115, 415, true);
    EXPECT_EQ(popup.GetState(), Parts::TipsBox::Opened);
    EXPECT_EQ(popup.GetTitle().text, tip->word);
    EXPECT_EQ(popup.GetBody().text, tip->description);
    // The first opening raises the flag of this word from 0 to 1; the word lying beneath it under
    // the pointer keeps 0.
    EXPECT_EQ(systemVariables->GetSystemInt(kWord), 1);
    EXPECT_EQ(systemVariables->GetSystemInt(kOtherWord), 0);
    // With input switched off for the rest of the frame, whatever is updated after the box does
    // not act on the same click.
    EXPECT_EQ(input->enabled, 0);
    EXPECT_TRUE(SoundPlaying("Ｓ_se_003"));
    EXPECT_EQ(Cursor(), Input::MouseDecorater::Hand);
}

TEST_F(WordLinkTest, ASeenOrViewedWordKeepsItsFlag) {
    for (int flag : {1, 2}) {
        // Both passes share one popup, so it is put back to closed; otherwise the second pass
        // would find it open from the first.
        popup.SetStateForTest(Parts::TipsBox::Closed);
        systemVariables->SetSystemInt(kWord, flag);
        box->ClearMessage();
        Link(kWord, 0);
        box->GetMessageForTest().revealed = 1;
        FrameAt(115, 415, true);
        EXPECT_EQ(popup.GetState(), Parts::TipsBox::Opened) << flag;
        // Opening a word raises a flag of 0 and leaves higher values alone. Writing 1 without a
        // check would lower a 2.
        EXPECT_EQ(systemVariables->GetSystemInt(kWord), flag);
    }
}

TEST_F(WordLinkTest, AWordNotYetRevealedOrOutsideTheShownWindowIsNoLink) {
    Link(kWord, 7);
    // The reveal count is short of letter 7, so the word is not on the screen yet. The box must
    // then leave the pointer, the popup and the click alone, so that the click can still serve
    // something else.
    box->GetMessageForTest().revealed = 6;
    FrameAt(115, 415, true);
    EXPECT_EQ(Cursor(), Input::MouseDecorater::Arrow);
    EXPECT_EQ(popup.GetState(), Parts::TipsBox::Closed);
    EXPECT_EQ(input->enabled, 1);
    EXPECT_TRUE(input->IsTriggered(Input::InputManager::kLeftButton));  // the click is still there
    EXPECT_FALSE(SoundPlaying("Ｓ_se_003"));

    box->GetMessageForTest().revealed = 7;
    // Steps through the window states as consecutive numbers from ComingIn to Suspended. A state
    // inserted between them is covered by itself, and Shown must stay outside the range.
    for (int state = TextBox::ComingIn; state <= TextBox::Suspended; ++state) {
        box->ForceWindowState(state);
        FrameAt(115, 415, true);
        EXPECT_EQ(Cursor(), Input::MouseDecorater::Arrow) << state;
        EXPECT_EQ(popup.GetState(), Parts::TipsBox::Closed) << state;
        EXPECT_EQ(input->enabled, 1) << state;
    }
    EXPECT_EQ(systemVariables->GetSystemInt(kWord), 0);
}

TEST_F(WordLinkTest, OutsideTheScenarioScreenOrWithoutAGlossaryRowAClickOnlySounds) {
    struct Case {
        const char* word;
        bool popup;
    };
    // The first row has a glossary entry but no popup to open, the second a popup but no entry.
    // Either way the pointer and the sound respond, while the flag, the popup and the input stay
    // as they were.
    const Case cases[] = {{kWord, false}, {"D辞書999", true}};
    for (const Case& c : cases) {
        // Clearing the message also drops the links. Without it the first case's word would keep
        // letter 0, and the second word could not be linked there.
        box->ClearMessage();
        box->SetTipsBox(c.popup ? &popup : nullptr);
        Link(c.word, 0);
        box->GetMessageForTest().revealed = 1;
        // Empties the sound channel, so that the sound found afterwards comes from this case's
        // click and not from the previous one.
        soundManager->ClearChannel(Audio::SoundManager::Se);
        FrameAt(115, 415, true);
        EXPECT_TRUE(SoundPlaying("Ｓ_se_003")) << c.word;
        EXPECT_EQ(Cursor(), Input::MouseDecorater::Hand) << c.word;
        EXPECT_EQ(popup.GetState(), Parts::TipsBox::Closed) << c.word;
        EXPECT_EQ(input->enabled, 1) << c.word;
        EXPECT_EQ(systemVariables->GetSystemInt(kWord), 0) << c.word;
    }
}

// ---- The voice ----

TEST_F(TextBoxTest, TheVoiceEndRestartsTheWaitClockOncePerPage) {
    // 5 is a marker: as long as the fields still hold it, the box has not written the wait time.
    fields.SetWaitStart(5);
    box->OnGain(1200, 50);
    EXPECT_EQ(box->GetVoiceFinished(), 0);
    EXPECT_EQ(fields.GetWaitStart(), 5u);
    const platform::clock::Millis end = platform::clock::Now();
    // The pair (0, -1) reports the end of the voice. The box then marks the voice as finished and
    // stores the present time as the start of the wait.
    box->OnGain(0, -1);
    EXPECT_EQ(box->GetVoiceFinished(), 1);
    EXPECT_EQ(fields.GetWaitStart(), end);
    // Moving the clock makes a second write visible, since it would store a time 50 ms later than
    // the first.
    clock.Advance(50);
    box->OnGain(0, -1);  // the page's voice already ended
    box->OnGain(900, 100);
    EXPECT_EQ(box->GetVoiceFinished(), 1);
    EXPECT_EQ(fields.GetWaitStart(), end);

    box->SetVoiceName("ZAL_0001");
    // Clearing the page forgets the voice name and the finished mark, so the next end report
    // counts again and restarts the wait for the new page.
    box->ClearMessage();
    EXPECT_EQ(box->GetVoiceFinished(), 0);
    EXPECT_TRUE(box->GetVoiceName().empty());
    box->OnGain(0, -1);
    EXPECT_EQ(fields.GetWaitStart(), platform::clock::Now());
}

TEST_F(TextBoxTest, AConductorThatGoesLeavesNoBoxWritingIntoIt) {
    Scenario::ScenarioScreen screen;
    Parts::DialogueTextBox dialogue;
    TextBox monologue;
    screen.SetTextBoxes(&dialogue, &monologue, box.get());
    auto conductor = std::make_unique<Scenario::ScenarioConductor>();
    // Through the screen the conductor reaches the three boxes when it is destroyed. It must clear
    // just the pointers that refer to itself, which is why the monologue box is given other
    // fields.
    conductor->SetScreen(&screen);
    dialogue.SetConductor(conductor.get());
    box->SetConductor(conductor.get());
    monologue.SetConductor(&fields);  // another conductor's box is left alone
    conductor.reset();
    EXPECT_EQ(dialogue.GetConductor(), nullptr);
    EXPECT_EQ(box->GetConductor(), nullptr);
    EXPECT_EQ(monologue.GetConductor(), &fields);
    // A voice that ends now finishes the page and writes nothing freed (the sanitizer would see).
    dialogue.OnGain(0, -1);
    box->OnGain(0, -1);
    EXPECT_EQ(dialogue.GetVoiceFinished(), 1);
    // Without a conductor the ornament neither runs nor shows its icon.
    box->RevealAll();
    box->Update();
    EXPECT_EQ(box->GetOrnament().GetIcon().GetFrame(), 0);
}

// ---- The window ----

TEST_F(TextBoxTest, UnloadReleasesEveryPartAndTwiceIsHarmless) {
    // The box owns the button, and this pointer merely refers to it. It is used before Unload and
    // not after, because the button is destroyed there.
    auto* button = new Control::Button();
    box->AddButton(std::unique_ptr<Control::Button>(button));
    box->SetModeButtons(button, nullptr);
    // The object manager lists the button in layer 18 without owning it. Unload must take it out
    // of the layer as well, or the layer would keep a pointer to a destroyed button.
    objects->Show(18, *button);
    auto piece = std::make_unique<Parts::BoardImages>();
    piece->SetBoard(Parts::BoardOps::CreateColor(10, 10));
    box->AddWindowPiece(std::move(piece));
    auto colour = std::make_unique<Parts::ColorBoard>();
    colour->CreateBoard(20);
    box->AddColorBoard(std::move(colour));
    box->AddBoard(Parts::BoardOps::CreateColor(4, 4));
    AddLetters(3);
    box->AddRuby(PlacedRuby(0, 1));
    box->SetWordId(kWord);
    box->AddWordLink(0, 0, 10, 10, 0);
    const std::size_t listed = boards->GetBoards().size();

    box->Unload();
    std::vector<Parts::Object*> ui;
    objects->CopyLayer(18, ui);
    EXPECT_TRUE(ui.empty());
    EXPECT_TRUE(box->GetButtons().empty());
    EXPECT_EQ(box->GetSkipButton(), nullptr);
    EXPECT_TRUE(box->GetWindowPieces().empty());
    EXPECT_TRUE(box->GetColorBoards().empty());
    EXPECT_TRUE(box->GetBoards().empty());
    EXPECT_TRUE(box->GetRubies().empty());
    EXPECT_TRUE(box->GetMessage().letters.empty());
    EXPECT_TRUE(box->GetWordLinks().empty());
    EXPECT_TRUE(box->GetWordId().empty());
    EXPECT_TRUE(box->GetOrnament().GetAnimations().empty());
    EXPECT_EQ(box->GetOrnament().GetIcon().GetBoard(), nullptr);
    // The board count must fall, which shows that the boards are really destroyed and not just
    // dropped from the box's lists.
    EXPECT_LT(boards->GetBoards().size(), listed);
    const std::size_t after = boards->GetBoards().size();
    // The second call finds empty lists and null buttons and must change nothing; Load and Unload
    // may therefore be paired loosely.
    box->Unload();
    EXPECT_EQ(boards->GetBoards().size(), after);
}

TEST_F(TextBoxTest, LoadResetsThePageButKeepsTheWindowAndTheFont) {
    // The colour board belongs to the window, and Load must keep it, while the values set below
    // belong to the page and go back to their defaults.
    auto colour = std::make_unique<Parts::ColorBoard>();
    box->AddColorBoard(std::move(colour));
    box->SetColor(0x123456);
    box->SetRubyOpen(1);
    box->SetScenarioName("s");
    box->SetScriptLine(9);
    box->SetVoiceName("v");
    box->SetVoiceFinished(1);
    box->SetWordId(kWord);
    box->AddWordLink(0, 0, 1, 1, 0);
    box->AddRuby(PlacedRuby(0, 1));
    box->GetMessageForTest().x = 5;
    box->GetMessageForTest().spacing = 3;
    box->Load();
    EXPECT_EQ(box->GetColor(), 0xFFFFFFu);
    EXPECT_EQ(box->GetRubyOpen(), 0);
    EXPECT_TRUE(box->GetScenarioName().empty());
    EXPECT_EQ(box->GetScriptLine(), 0);
    EXPECT_TRUE(box->GetVoiceName().empty());
    EXPECT_TRUE(box->GetWordId().empty());
    EXPECT_TRUE(box->GetWordLinks().empty());
    EXPECT_TRUE(box->GetRubies().empty());
    EXPECT_EQ(box->GetMessage().x, 0);
    EXPECT_EQ(box->GetMessage().spacing, -8);
    EXPECT_EQ(box->GetMessage().lastRevealTime, platform::clock::Now());
    // The finished mark is the exception among the voice values: Load clears the name but leaves
    // the mark, which ClearMessage resets.
    EXPECT_EQ(box->GetVoiceFinished(), 1);
    EXPECT_EQ(box->GetFontKey(), "メイリオ22白");
    EXPECT_EQ(box->GetColorBoards().size(), 1u);
    // A second build does not add a second set of animations or icon frames.
    EXPECT_EQ(box->GetOrnament().GetAnimations().size(), 4u);
    EXPECT_EQ(box->GetOrnament().GetIcon().FrameCount(), 10u);
}

TEST_F(TextBoxTest, ButtonsWorkOnlyWhileShownAndTakeTheSlideAsTheirOffset) {
    auto* button = new Control::Button();
    box->AddButton(std::unique_ptr<Control::Button>(button));
    Control::Button::SetNormalImage(button, Parts::Resources::TextureFolder() + "Adv\\ADV_a00.png", 50, 20, 0, 0);
    ASSERT_NE(button->GetNormalImage(), nullptr);
    // The button covers 100 to 150 across and 100 to 120 down, with the pointer inside. The slide
    // of -30 would move it up to between 70 and 90, so the hover found at the end shows that hit
    // testing uses the place without the offset.
    button->SetX(100);
    button->SetY(100);
    button->SetWidth(50);
    button->SetHeight(20);
    box->SetSlideForTest(7, -30);
    PointAt(110, 105);
    box->ForceWindowState(TextBox::Hidden);
    // A hidden window still passes its slide on to the button but does not update it, so the
    // offsets change while the hover stays 0.
    Frame([&] { box->Update(); });
    EXPECT_EQ(button->GetOffsetX(), 7);
    EXPECT_EQ(button->GetOffsetY(), -30);
    EXPECT_EQ(button->GetHover(), 0);  // not updated
    box->ForceWindowState(TextBox::Shown);
    Frame([&] { box->Update(); });
    EXPECT_EQ(button->GetHover(), 1);
}

TEST_F(TextBoxTest, TheFaceOperationsSetEveryFaceButOneFadingOut) {
    // Each row gives the values expected after the operation. The faces start with a fade step of
    // 5 and an alpha of 100, so these numbers in a row mean that the operation leaves them alone.
    struct Case {
        void (*operation)();
        int state, fadeStep, alpha;
    };
    // The two fades set a step and let the alpha run from where it is; the two immediate
    // operations set the alpha and leave the step. Fading out and hiding at once end in the same
    // state, Hiding.
    const Case cases[] = {
        {&TextBox::FadeInFaces, Parts::Character::FadingIn, 34, 100},
        {&TextBox::FadeOutFaces, Parts::Character::Hiding, 10, 100},
        {&TextBox::ShowFacesNow, Parts::Character::Shown, 5, 255},
        {&TextBox::HideFacesNow, Parts::Character::Hiding, 5, 0},
    };
    for (const Case& c : cases) {
        objects->ClearAllLayers();
        auto* shown = objects->AddObject(17, std::make_unique<Parts::Character>());
        auto* waiting = objects->AddObject(17, std::make_unique<Parts::Character>());
        auto* leaving = objects->AddObject(17, std::make_unique<Parts::Character>());
        auto* standing = objects->AddObject(5, std::make_unique<Parts::Character>());  // not a face: another layer
        // A face waiting to show is treated like a shown one, whereas one already fading out
        // finishes undisturbed.
        waiting->SetState(Parts::Character::WaitingToShow);
        leaving->SetState(Parts::Character::FadingOut);
        for (Parts::Character* ch : {shown, waiting, leaving, standing}) {
            ch->SetFadeStep(5);
            ch->SetAlpha(100);
            // An eye frame other than 0 makes the reset visible: a blink in progress is cut short
            // on the faces the operation touches.
            ch->SetEyeFrame(2);
        }
        c.operation();
        for (Parts::Character* ch : {shown, waiting}) {
            EXPECT_EQ(ch->GetState(), c.state);
            EXPECT_EQ(ch->GetFadeStep(), c.fadeStep);
            EXPECT_EQ(ch->GetAlpha(), c.alpha);
            EXPECT_EQ(ch->GetEyeFrame(), 0);
        }
        for (Parts::Character* ch : {leaving, standing}) {
            EXPECT_EQ(ch->GetFadeStep(), 5);
            EXPECT_EQ(ch->GetAlpha(), 100);
            EXPECT_EQ(ch->GetEyeFrame(), 2);
        }
        EXPECT_EQ(leaving->GetState(), Parts::Character::FadingOut);
    }
    // The operations are static and find the faces through the current object manager, so they
    // must cope with there being none.
    Parts::ObjectManager::SetCurrent(nullptr);
    TextBox::FadeInFaces();  // no screen: nothing
}

// ---- The click-wait ornament ----

TEST_F(TextBoxTest, ThePlayModeChoosesTheAnimation) {
    struct Case {
        int mode;
        const char* all;
        const char* withoutSkip;
    };
    // The mode picks a position in the list of loaded animations, not a name. Without sam_00 the
    // list holds 02, 03 and 04: position 0 becomes sam_02, position 1 becomes sam_03, and position
    // 3 lies past the end, so nothing is shown in normal mode.
    const Case cases[] = {{Scenario::ModeNormal, "sam_04", ""},    {Scenario::ModeAuto, "sam_02", "sam_03"},
                          {Scenario::ModeSkipRead, "sam_00", "sam_02"}, {Scenario::ModeSkipAll, "sam_00", "sam_02"},
                          {Scenario::ModeJump, "sam_00", "sam_02"},     {Scenario::ModeJumpPending, "sam_00", "sam_02"}};
    for (bool withoutSkip : {false, true}) {
        if (withoutSkip) Rebuild({"sam_00"});
        ASSERT_EQ(box->GetOrnament().GetAnimations().size(), withoutSkip ? 3u : 4u);
        for (const Case& c : cases) {
            fields.SetMode(c.mode);
            box->Update();
            EXPECT_EQ(ShownAnimation(), withoutSkip ? c.withoutSkip : c.all) << c.mode;
        }
    }
    // Only the animation shown runs.
    Rebuild({});
    // Auto mode runs position 1, sam_02, whose frames last 20 ms, so the 20 ms below bring it to
    // its second frame.
    fields.SetMode(Scenario::ModeAuto);
    Advance(20);
    EXPECT_EQ(box->GetOrnament().GetAnimations()[1]->GetFrame(), 1);
    EXPECT_EQ(box->GetOrnament().GetAnimations()[0]->GetFrame(), 0);
    EXPECT_EQ(box->GetOrnament().GetAnimations()[3]->GetFrame(), 0);
    EXPECT_EQ(box->GetOrnament().GetAnimations()[0]->GetY(), 416);
    EXPECT_EQ(box->GetOrnament().GetAnimations()[1]->GetY(), 408);
    // With animation switched off even the chosen one stands still: another 20 ms is a full frame
    // time, yet the frame stays at 1.
    box->GetOrnamentForTest().SetAnimate(0);  // the phone window's
    Advance(20);
    EXPECT_EQ(box->GetOrnament().GetAnimations()[1]->GetFrame(), 1);
}

TEST_F(TextBoxTest, TheClickWaitIconShowsOnlyWhileTheStoryWaitsOnAFullyShownPage) {
    // A sample inside the icon's first frame, and the sheet texel it shows.
    const int dx = 20, dy = 30;
    // The icon's first frame is cut from (888, 368) of the sheet and drawn at (909, 500) plus the
    // slide. The sample is therefore texel (908, 398), expected at pixel (929, 530) while there is
    // no slide.
    const std::uint32_t iconColour = controltest::SheetTexel(888 + dx, 368 + dy) & 0xFFFFFF;
    auto iconShown = [&] {
        // Draws without updating the box, so asking whether the icon shows does not move its
        // frames on.
        BeginFrame();
        box->Draw();
        EndFrame();
        return PixelIs(909 + box->GetSlideX() + dx, 500 + box->GetSlideY() + dy, iconColour).operator bool();
    };
    AddLetters(3);
    struct Case {
        int state;
        bool complete, shown;
    };
    // The rows with an unfinished page come first, because RevealAll cannot be undone within the
    // loop; from the third row on the page stays complete.
    const Case cases[] = {
        {Scenario::StateTextWait, false, false},   {Scenario::StateKeyWait, false, false},
        {Scenario::StatePlaying, true, false},     {Scenario::StateTimeWait, true, false},
        {Scenario::StateTextBoxWait, true, false}, {Scenario::StateTextWait, true, true},
        {Scenario::StateKeyWait, true, true},
    };
    for (const Case& c : cases) {
        if (c.complete) box->RevealAll();
        fields.SetStateId(c.state);
        EXPECT_EQ(iconShown(), c.shown) << c.state << (c.complete ? " complete" : " revealing");
    }
    // The icon moves with the window: the same texel is now looked for at (941, 535).
    box->SetSlideForTest(12, 5);
    EXPECT_TRUE(iconShown());

    // The frames do not move on while the icon is not shown, then a tenth of a second each.
    box->ClearMessage();
    AddLetters(1);
    fields.SetStateId(Scenario::StateKeyWait);
    Advance(50);  // a cleared page shows its first letter at once; it is still fading in
    EXPECT_FALSE(box->IsRevealComplete());
    EXPECT_EQ(box->GetOrnament().GetIcon().GetFrame(), 0);
    box->RevealAll();
    // The page is complete but the story is playing, so 300 ms, enough for three frames, must
    // leave the icon at frame 0.
    fields.SetStateId(Scenario::StatePlaying);
    Advance(300);
    EXPECT_EQ(box->GetOrnament().GetIcon().GetFrame(), 0);
    fields.SetStateId(Scenario::StateTextWait);
    // More than a tenth of a second has passed since the icon last changed, so the first update in
    // a waiting state moves it at once. From there 90 ms are too few for the next frame, and 10
    // more make the full 100.
    Advance(10);
    EXPECT_EQ(box->GetOrnament().GetIcon().GetFrame(), 1);
    Advance(90);
    EXPECT_EQ(box->GetOrnament().GetIcon().GetFrame(), 1);
    Advance(10);
    EXPECT_EQ(box->GetOrnament().GetIcon().GetFrame(), 2);
    // The icon has ten frames, so a thousand milliseconds carry it through a whole round, and it
    // must still be playing afterwards.
    Advance(10 * 100);
    EXPECT_EQ(box->GetOrnament().GetIcon().GetPlaying(), 1);  // endless
}

}  // namespace
}  // namespace textboxtest
