/*
 * Builds one day's calendar screen out of pictures on two layers and cross-fades it from the day
 * before. Load picks the illustrations of the day and its predecessor from the route variables,
 * places everything through the small Place helpers and sorts the pictures that change into a
 * fading-out and a fading-in list; the rest keep their alpha. Update then walks through three
 * phases, changing alpha in those two lists only, until the player's input brings the previous
 * scene back. The day has to be set before Load, which reads it once to build the pictures.
 */
#include "scenes/story/CalendarScene.h"

#include <algorithm>
#include <string>

#include "control/ControlInput.h"
#include "history/BackLogger.h"
#include "parts/BoardImages.h"
#include "parts/Resources.h"
#include "platform/geometry.h"
#include "scenes/InputBridge.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/SceneManager.h"
#include "variable/VariableManager.h"

namespace Scenes {

using platform::kScreenSize;

namespace {

constexpr int kDays = CalendarScene::LastDay;
constexpr int kFullAlpha = 255;

using platform::Point;
// Fills the slot of a day without such a mark, so that index day - 1 stays right for the others.
// Load never places it: the crosses stop before the day itself, and the arrow is skipped on day 1.
constexpr Point kNone = {-1, -1};

// The week strip, by day 1..7 (index day - 1).
constexpr Point kCircle[kDays] = {{44, 416}, {158, 406}, {272, 396}, {385, 386}, {499, 376}, {613, 366}, {726, 356}};
// A cross marks a day gone; the last day of the week never is one.
constexpr Point kCross[kDays] = {{66, 423}, {178, 413}, {290, 403}, {404, 393}, {516, 383}, {630, 373}, kNone};
// The arrow comes from the day before; the first day has none.
constexpr Point kArrow[kDays] = {kNone, {136, 459}, {250, 449}, {364, 439}, {478, 429}, {592, 419}, {706, 409}};
constexpr Point kLabel[kDays] = {{55, 426}, {166, 416}, {280, 406}, {394, 396}, {507, 386}, {622, 376}, {735, 366}};
// The label cells lie under one another in steps of 56: index 3 starts at y 32 + 3 * 56 = 200.
constexpr Point kLabelSource[kDays] = {{896, 32}, {896, 88}, {896, 144}, {896, 200}, {896, 256}, {896, 312}, {896, 368}};
// The digit cells run leftwards in steps of 28, days 1 to 3 in the row at y 32 and days 4 to 7 in
// the row at y 0.
constexpr Point kDigitSource[kDays] = {{852, 32}, {824, 32}, {796, 32}, {880, 0}, {852, 0}, {824, 0}, {796, 0}};

constexpr platform::Cell kCircleCell = {0, 344, 124, 112};
constexpr platform::Cell kCrossCell = {124, 344, 92, 100};
constexpr platform::Cell kArrowCell = {216, 344, 56, 24};
constexpr int kLabelWidth = 104;
constexpr int kLabelHeight = 28;
constexpr int kPageWidth = 128;
constexpr int kPageHeight = 160;
constexpr int kPageSourceY = 184;
constexpr Point kDigit = {486, 228};
constexpr int kDigitWidth = 28;
constexpr int kDigitHeight = 32;

// A 944 x 292 piece cut from the sheet at (0, 456) and placed at (-1, 285).
constexpr Scene::LayoutRecord kStrip = {-1, 285, CalendarScene::Sheet, 0, 456, 944, 292};
constexpr Scene::LayoutRecord kFixed[] = {
    {16, 19, CalendarScene::Sheet, 0, 0, 548, 184},    {411, 215, CalendarScene::Sheet, 652, 0, 144, 68},
    {317, 192, CalendarScene::Sheet, 548, 0, 104, 68}, {287, 267, CalendarScene::Sheet, 908, 0, 112, 32},
    {275, 183, CalendarScene::Sheet, 548, 68, 348, 101},
};

bool InWeek(int day) { return day >= CalendarScene::FirstDay && day <= CalendarScene::LastDay; }

// The routes 1, 2 and 3 by index 0..2: their true-route variable, and the illustrations of
// days 4 to 7 (day 6 and 7 first the plain, then the true-route picture).
constexpr const char* kTrueRouteVariable[3] = {"SM真ルートルペト", "SM真ルートオルグ", "SM真ルートベルナ"};
constexpr const char* kRouteDay4[3] = {"calendar_a_day4a.png", "calendar_a_day4b.png", "calendar_a_day4c.png"};
constexpr const char* kRouteDay5[3] = {"calendar_a_day5a.png", "calendar_a_day5b.png", "calendar_a_day5c.png"};
constexpr const char* kRouteDay6[3][2] = {{"calendar_a_day6a1.png", "calendar_a_day6a2.png"},
                                          {"calendar_a_day6b1.png", "calendar_a_day6b2.png"},
                                          {"calendar_a_day6c1.png", "calendar_a_day6c2.png"}};
constexpr const char* kRouteDay7[3][2] = {{"calendar_a_day7a1.png", "calendar_a_day7a2.png"},
                                          {"calendar_a_day7b1.png", "calendar_a_day7b2.png"},
                                          {"calendar_a_day7c1.png", "calendar_a_day7c2.png"}};
constexpr const char* kCommonDays[3] = {"calendar_a_day1a.png", "calendar_a_day2a.png", "calendar_a_day3a.png"};
// What a day shows when the route variables fit none of the pictures.
constexpr const char* kFallback = "calendar_a_day1a.png";
constexpr const char* kRouteVariable = "SMルート選択";
constexpr const char* kTrueRouteJudge = "SM真ルート判定";

// Gives 0 when there is no variable manager. DayPicture finds no route in that, so days 4 to 7
// then show the fallback.
int IntVariable(const char* name) {
    const Variable::VariableManager* variables = Variable::VariableManager::GetInstance();
    return variables ? variables->GetVariable(name) : 0;
}

// The layer takes ownership of the image; the returned pointer is only borrowed. An empty file
// name skips the load but still adds the object, so callers can list and fade it like any other.
Parts::BoardImages* Place(Parts::ObjectManager& objects, int layer, const std::string& file, int x, int y,
                          int sourceX, int sourceY, int width, int height) {
    auto image = std::make_unique<Parts::BoardImages>();
    if (!file.empty()) image->LoadImage(Parts::Resources::TextureFolder() + CalendarScene::Folder + file);
    image->SetPosition(x, y);
    image->AddFrame(sourceX, sourceY, width, height, 0);
    return objects.AddObject(layer, std::move(image));
}

Parts::BoardImages* PlaceCell(Parts::ObjectManager& objects, int layer, Point at, platform::Cell cell) {
    return Place(objects, layer, CalendarScene::Sheet, at.x, at.y, cell.x, cell.y, cell.width, cell.height);
}

Parts::BoardImages* PlaceRecord(Parts::ObjectManager& objects, int layer, const Scene::LayoutRecord& r) {
    return Place(objects, layer, r.file, r.x, r.y, r.sourceX, r.sourceY, r.width, r.height);
}

// A whole-screen illustration; a null picture gives an object without a board.
Parts::BoardImages* PlaceIllustration(Parts::ObjectManager& objects, const char* picture) {
    return Place(objects, 0, picture ? picture : "", 0, 0, 0, 0, kScreenSize.width, kScreenSize.height);
}

// The page and digit of a day, days 1 and 7 with the page at another place.
void PlacePage(Parts::ObjectManager& objects, int day, std::vector<Parts::BoardImages*>& into) {
    const Point page = (day == CalendarScene::FirstDay || day == CalendarScene::LastDay) ? Point{211, 129}
                                                                                         : Point{185, 138};
    // The pages stand side by side in the sheet: day 3 is cut at x 128 * 2 = 256, y 184. The day
    // must be 1 to 7, because it also indexes kDigitSource below.
    into.push_back(PlaceCell(objects, 0, page, {kPageWidth * (day - 1), kPageSourceY, kPageWidth, kPageHeight}));
    const Point digit = kDigitSource[day - 1];
    into.push_back(PlaceCell(objects, 0, kDigit, {digit.x, digit.y, kDigitWidth, kDigitHeight}));
}

// The cast keeps only the low eight bits, so alpha must already lie in 0 to 255: 256 would become
// 0 and hide the picture. Update clamps its values first.
void SetAlpha(const std::vector<Parts::BoardImages*>& images, int alpha) {
    for (Parts::BoardImages* image : images) image->SetAlpha(static_cast<std::uint8_t>(alpha));
}

}  // namespace

void CalendarScene::SetDay(std::int32_t day) {
    if (InWeek(day)) day_ = day;
}

// Days 1 to 3 depend on no variable; later days need a route of 1 to 3, which becomes the table
// index. For example, day 6 on route 2 with the judgement made and that route's variable at 1
// gives r = 1 and "calendar_a_day6b2.png".
const char* CalendarScene::DayPicture(int day) {
    if (!InWeek(day)) return nullptr;
    if (day <= 3) return kCommonDays[day - 1];
    const int route = IntVariable(kRouteVariable);
    if (route < 1 || route > 3) return kFallback;
    const int r = route - 1;
    const int trueRoute = IntVariable(kTrueRouteVariable[r]);
    switch (day) {
    case 4:
        return kRouteDay4[r];
    case 5:
        return kRouteDay5[r];
    case 6:
        // The judgement comes first on day 6: before it the day is the plain one.
        if (IntVariable(kTrueRouteJudge) == 0) return kRouteDay6[r][0];
        // After the judgement a variable of 0 gives the fallback here, while day 7 ignores the
        // judgement and shows the plain picture for 0.
        return trueRoute == 1 ? kRouteDay6[r][1] : kFallback;
    default:
        if (trueRoute == 0) return kRouteDay7[r][0];
        return trueRoute == 1 ? kRouteDay7[r][1] : kFallback;
    }
}

bool CalendarScene::IsTrueRoutePicture(const char* picture) {
    if (!picture) return false;
    const std::string name = picture;
    const std::string suffix = "2.png";
    // The size check comes first because the subtraction is unsigned and would wrap for a name
    // shorter than the suffix. "calendar_a_day7c2.png" matches; "calendar_a_day2a.png" does not.
    return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void CalendarScene::Load() {
    // A new day: what the backlog could go back to belongs to the day before.
    IO::SaveManager::ClearBackScenes();
    if (History::BackLogger* backlog = History::BackLogger::GetInstance()) backlog->Clear();

    Parts::ObjectManager& objects = GetObjectManager();
    fadingOut.clear();
    fadingIn.clear();
    const int day = day_;
    const bool hasDayBefore = day > FirstDay;

    // On day 1 this asks for day 0 and gets null, so no old illustration is placed. Both pictures
    // follow the variables as they are now, not as they were when the day before was shown.
    const char* before = DayPicture(day - 1);
    const char* current = DayPicture(day);
    // The background follows the new day's picture and joins neither list, so it does not
    // cross-fade.
    Place(objects, 0, IsTrueRoutePicture(current) ? TrueRouteBackground : Background, 0, 0, 0, 0, kScreenSize.width,
          kScreenSize.height);
    if (before) fadingOut.push_back(PlaceIllustration(objects, before));
    fadingIn.push_back(PlaceIllustration(objects, current));

    if (hasDayBefore) PlacePage(objects, day - 1, fadingOut);
    PlacePage(objects, day, fadingIn);

    PlaceRecord(objects, 18, kStrip);
    // On day 3 the circle at index 1 fades out while the one at index 2 fades in; crosses go on
    // days 1 and 2, and the arrow comes from index 2.
    if (hasDayBefore) fadingOut.push_back(PlaceCell(objects, 18, kCircle[day - 2], kCircleCell));
    fadingIn.push_back(PlaceCell(objects, 18, kCircle[day - 1], kCircleCell));
    for (int past = FirstDay; past < day; ++past) PlaceCell(objects, 18, kCross[past - 1], kCrossCell);
    if (hasDayBefore) PlaceCell(objects, 18, kArrow[day - 1], kArrowCell);

    for (const LayoutRecord& record : kFixed) PlaceRecord(objects, 18, record);
    for (int i = 0; i < kDays; ++i) {
        PlaceCell(objects, 18, kLabel[i], {kLabelSource[i].x, kLabelSource[i].y, kLabelWidth, kLabelHeight});
    }

    // The old day stays fully visible and the new one hidden until the cross-fade starts, however
    // long the previous scene's picture takes to go.
    SetAlpha(fadingOut, kFullAlpha);
    SetAlpha(fadingIn, 0);
}

// The lists point at objects the layers own, so they are emptied together with the layers.
void CalendarScene::Unload() {
    fadingOut.clear();
    fadingIn.clear();
    GetObjectManager().ClearAllLayers();
}

int CalendarScene::Update() {
    GetObjectManager().UpdateAll();
    FadePrevScene(this);

    switch (phase) {
    case WaitingForFade:
        // The fading picture of the previous scene is found by its name on its layer; its absence
        // marks the end of that fade. The first cross-fade step follows in the next update.
        if (!GetObjectManager().FindObject(PrevSceneLayer, PrevSceneName)) phase = CrossFading;
        break;
    case CrossFading:
        fadeCounter += FadeStep;
        // The first step gives 252 and 3, the 85th gives 0 and 255. The clamps matter for a step
        // that does not divide 255.
        SetAlpha(fadingOut, std::max(kFullAlpha - fadeCounter, 0));
        SetAlpha(fadingIn, std::min(fadeCounter, kFullAlpha));
        if (fadeCounter >= kFullAlpha) phase = WaitingForPlayer;
        break;
    default: {
        InputBridge& input = InputBridge::Get();
        // Input is read only in this last phase, so a click during either fade does not skip it.
        if (!input.IsTriggered(InputBridge::ButtonLeft) && !input.IsTriggered(Control::ControlInput::KeyEnter)) break;
        Scene* previous = GetPrevScene();
        // This way out leaves the day variable unwritten.
        if (!previous) return 0;
        // The fresh capture of the calendar replaces any picture still fading there.
        Parts::ObjectManager& below = previous->GetObjectManager();
        DeleteFromLayer(below, below.FindObject(PrevSceneLayer, PrevSceneName), PrevSceneLayer);
        CapturePrevScene(previous);
        SceneManager* manager = GetSceneManager();
        manager->SwitchTo(this, previous);
        manager->ScheduleDelete(this);
        // day_ is still read after ScheduleDelete, so the deletion must not be carried out before
        // this block is done.
        if (Variable::VariableManager* variables = Variable::VariableManager::GetInstance()) {
            variables->SetVariable(DayVariable, day_);
        }
        break;
    }
    }
    return 1;
}

void CalendarScene::Draw() { GetObjectManager().DrawAll(); }

}  // namespace Scenes
