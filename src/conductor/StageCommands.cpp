/*
 * Carries out the script commands that change the stage, turning an element's attributes into
 * characters, pictures and a place banner on the layers of the current object manager. Each
 * Execute passes through Runs first and returns StatePlaying whether or not it changed anything,
 * so a missing attribute or an unknown name lets the script play on. The loaders of SetStrategy
 * serve both the set command and the restoring of a save, where a null screen turns the skip test
 * off. The manager owns an object once it is added; the pointers used here are borrowed, so loops
 * over a layer's objects walk a Snapshot, and queued deletions are flushed after the walk.
 */
#include "conductor/StageCommands.h"

#include <cstdlib>
#include <list>
#include <vector>

#include "audio/SoundManager.h"
#include "conductor/RunTest.h"
#include "conductor/ScenarioConductor.h"
#include "conductor/ScenarioScreen.h"
#include "constants/StillHotspotTable.h"
#include "control/Button.h"
#include "effect/EffectManager.h"
#include "effect/GlitterFlower.h"
#include "objects_loader/CharacterLoader.h"
#include "objects_loader/CharacterMaker.h"
#include "parts/BoardImages.h"
#include "parts/BoardOps.h"
#include "parts/Character.h"
#include "parts/EventImage.h"
#include "parts/MovieBoard.h"
#include "parts/ObjectManager.h"
#include "parts/Place.h"
#include "parts/Resources.h"
#include "platform/clock.h"
#include "platform/geometry.h"
#include "platform/mbcs.h"
#include "scenario/Element.h"
#include "scenario/PlayFields.h"
#include "textbox/DialogueTextBox.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"

namespace Scenario {

using platform::kScreenSize;

// The order is the meaning: the position in this table is the number handed to SetExpression, so
// rows must not be reordered. ExpressionIndex compares the bytes, so the names here must have the
// same encoding as the script's attributes.
const char* const kExpressionNames[kExpressionCount] = {
    "表情１",   "表情２",   "表情３",   "表情４",   "表情５",   "表情６",   "表情７",   "表情８",
    "表情９",   "表情１０", "表情１１", "表情１２", "表情１３", "表情１４", "表情１５", "表情１６",
    "表情１７", "表情１８", "表情１９", "表情２０", "表情２１", "表情２２", "表情２３", "表情２４",
    "表情２５", "表情２６", "表情２７", "表情２８", "表情２９", "表情３０",
};

namespace {

constexpr const char* kLastEventGraphicVariable = "CWLastEventGraphicID";
constexpr int kFaceLayer = 17;
constexpr int kFaceY = 336;
constexpr int kFirstStandingLayer = 3;
constexpr int kLastStandingLayer = 13;
// Also the last layer that AllClearStrategy empties, so changing it moves the end of that loop
// too.
constexpr int kPlaceLayer = 18;
constexpr int kAllClearVoiceFadeMs = 100;
// The sparkles over the Skinship button: the yellow sheet, 8 a frame at most, speed 3.

// The conductor when the screen is the scenario screen and the command's run test passes.
ScenarioConductor* Runs(ScenarioScreen* screen, const Element* element, RunTest test) {
    if (!screen || !screen->GetConductor() || !element) return nullptr;
    ScenarioConductor* c = screen->GetConductor();
    return Passes(test, c->GetMode(), c->GetItemBlock(), *element) ? c : nullptr;
}

// Skipping or jumping: every fade becomes an immediate change. Only the scenario screen skips.
bool SkipModes(const ScenarioScreen* screen) {
    // A null screen counts as not skipping. The Restore methods rely on this: they pass no screen,
    // and their characters and pictures take the fading path.
    if (!screen || !screen->GetConductor()) return false;
    const int mode = screen->GetConductor()->GetMode();
    return mode == ModeSkipRead || mode == ModeSkipAll || mode == ModeJump;
}

// Skipping read or all lines (not jumping): delays and timers are dropped.
bool Skipping(const ScenarioConductor& c) { return c.GetMode() == ModeSkipRead || c.GetMode() == ModeSkipAll; }

// A decimal number as the script writes it; 0 for unreadable text, held to 32 bits.
int Decimal(const std::string& text) {
    // strtoll stops at the first character that is no digit and holds larger numbers to its own
    // limits, so the two tests below also catch text too long for 64 bits: "3000000000" becomes
    // 2147483647.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > 0x7FFFFFFFLL) return 0x7FFFFFFF;
    // The smallest int is written as a difference because its positive counterpart, 2147483648,
    // does not fit in a 32-bit int.
    if (v < -0x7FFFFFFFLL - 1) return -0x7FFFFFFF - 1;
    return static_cast<int>(v);
}

// Both ends belong to the range: 3 and 13 are standing layers, 2 and 14 are not.
bool IsStandingLayer(int layer) { return layer >= kFirstStandingLayer && layer <= kLastStandingLayer; }

// The current manager can itself be null, so callers still have to test the result.
Parts::ObjectManager* Target(Parts::ObjectManager* given) {
    return given ? given : Parts::ObjectManager::GetCurrent();
}

// The snapshot of a layer of the current object manager, to walk while the layers change.
std::vector<Parts::Object*> Snapshot(Parts::ObjectManager& manager, int layer) {
    // The pointers are copied, not the objects: the manager keeps ownership, and a pointer can
    // outlive its object once deletions are carried out.
    std::vector<Parts::Object*> objects;
    manager.CopyLayer(layer, objects);
    return objects;
}

// Fades a character out at once: it ends itself in this step and is queued for deletion.
void EndAtOnce(Parts::Character& c, Parts::ObjectManager* manager) {
    // The alpha must be zero before UpdateOn runs, so that this one step finds the fade already
    // complete. Callers flush the manager afterwards to carry out the queued deletion.
    c.SetAlpha(0);
    c.SetState(Parts::Character::FadingOut);
    c.SetEyeFrame(0);
    c.UpdateOn(manager);
}

// A picture seen through "set": the event graphic of that id is marked as seen.
void MarkEventGraphicSeen(const std::string& object) {
    static const std::string kPng = ".png";
    // The length test keeps the subtraction from wrapping and refuses a bare ".png", which would
    // leave an empty id. "abc.png" gives the id "abc"; the comparison is case-sensitive, so
    // "abc.PNG" marks nothing.
    if (object.size() <= kPng.size() || object.compare(object.size() - kPng.size(), kPng.size(), kPng) != 0) return;
    const std::string id = object.substr(0, object.size() - kPng.size());
    if (EventGraphicIndex(id) < 0) return;
    auto* system = Variable::SystemVariableManager::GetInstance();
    // Written only when still 0, so a value that is already set is kept.
    if (system && system->GetSystemInt(id) == 0) system->SetSystemInt(id, 1);
}

}  // namespace

int ExpressionIndex(const std::string& name) {
    if (name.empty()) return -1;
    for (int i = 0; i < kExpressionCount; ++i)
        if (name == kExpressionNames[i]) return i;
    return -1;
}

int EventGraphicIndex(const std::string& id) { return Constants::StillHotspotTable::IndexOf(id); }

bool IsPlainPictureName(const std::string& name) {
    // "." is never a trail byte of a double-byte character, so ".." can be searched bytewise; the
    // separators are looked for only where a character starts ("\\" is a trail byte of some).
    if (name.empty() || name.find("..") != std::string::npos) return false;
    bool plain = true;
    // In CP932 the character 表 is the bytes 95 5C, and 5C alone is a backslash. It arrives here
    // with length 2 and passes, while a real one-byte backslash makes the name unacceptable. The
    // flag is never set back to true, so one bad character anywhere decides.
    platform::mbcs::ForEachChar(name, [&](std::size_t pos, std::size_t len) {
        if (len == 1 && (name[pos] == '\\' || name[pos] == '/' || name[pos] == ':' || name[pos] == '\0'))
            plain = false;
    });
    return plain;
}

// ---- set ----

SetStrategy::SetStrategy()
    : loader_(std::make_unique<ObjectsLoader::CharacterLoader>()),
      maker_(std::make_unique<ObjectsLoader::CharacterMaker>()) {}

// Defined here rather than in the header because unique_ptr needs the complete loader and maker
// types to delete them, and the header only declares their names.
SetStrategy::~SetStrategy() = default;

int SetStrategy::Execute(ScenarioScreen* screen, Element* element) {
    ScenarioConductor* c = Runs(screen, element, RunTest::Presentation);
    if (!c) return StatePlaying;
    const std::string position = element->GetAttribute("position");
    const std::string object = element->GetAttribute("object");
    if (position.empty() || object.empty()) return StatePlaying;
    // Marking depends on the object name alone: it happens before the layer is looked up and
    // whether or not the picture then loads.
    MarkEventGraphicSeen(object);
    const std::string time = element->GetAttribute("time");
    int delay = time.empty() ? 0 : Decimal(time);
    // Jump mode is not covered by this test, but there Stand shows the character at once and does
    // not use the delay.
    if (Skipping(*c)) delay = 0;
    int expression = ExpressionIndex(element->GetAttribute("type"));
    // A missing or unknown type falls back to the first expression; facechange, by contrast,
    // ignores an unknown one.
    if (expression < 0) expression = 0;

    const int layer = Parts::ObjectManager::GetLayerIndex(position);
    if (layer == 0 || layer == 1) {
        // The null manager, here and in the calls below, directs the loaders to the current object
        // manager.
        LoadBackground(layer, nullptr, 255, object);
    } else if (IsStandingLayer(layer)) {
        if (Parts::Character* ch = LoadCharacter(object, layer, screen, delay, nullptr, false))
            ch->SetExpression(expression);
    } else if (layer == 14 || layer == 15) {
        LoadEventGraphic(object, layer, screen, nullptr);
    } else if (layer == kFaceLayer) {
        if (Parts::Character* ch = LoadFace(screen, object, delay, nullptr)) ch->SetExpression(expression);
    }
    return StatePlaying;
}

void SetStrategy::LoadBackground(int layer, Parts::ObjectManager* manager, int alpha, const std::string& name) {
    if (layer != 0 && layer != 1) return;
    Parts::ObjectManager* target = Target(manager);
    if (!target) return;
    // Cleared before the name is examined, so a name that is refused or fails to load leaves the
    // layer empty instead of keeping the old background.
    target->ClearLayer(layer);
    if (!IsPlainPictureName(name)) return;
    std::unique_ptr<Parts::Object> added;
    // The dot alone decides between picture and movie. The alpha argument is applied to pictures;
    // a movie ignores it.
    if (name.find('.') != std::string::npos) {
        auto b = std::make_unique<Parts::BoardImages>();
        b->LoadImage(Parts::Resources::TextureFolder() + "Background\\" + name);
        b->SetPosition(0, 0);
        b->AddFrame(0, 0, kScreenSize.width, kScreenSize.height, 0);
        b->SetName(name);
        // Without a board the image did not load; the object is then dropped at the end of this
        // block and nothing is added.
        if (b->GetBoard()) {
            // Held to 0..255 before the narrowing cast, which would otherwise wrap: 300 would turn
            // into 44.
            b->SetAlpha(static_cast<std::uint8_t>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha));
            added = std::move(b);
        }
    } else {
        // A name without an extension is a movie of the movie folder, shown looping.
        auto m = std::make_unique<Parts::MovieBoard>();
        m->OpenNamed(name);
        m->SetName(name);
        if (m->Run()) {
            added = std::move(m);
        }
    }
    if (added) target->AddObject(layer, std::move(added));
}

namespace {

// Puts a built character on its layer at its place: shown at once while skipping, otherwise
// after its delay (or fading in now).
Parts::Character* Stand(std::unique_ptr<Parts::Character> made, Parts::ObjectManager& manager, int layer, int x, int y,
                        bool skip, int showDelay) {
    // Ownership passes to the manager here. The pointer that comes back is borrowed, and it is
    // what the loaders return so that their callers can set the expression.
    Parts::Character* c = manager.AddObject(layer, std::move(made));
    if (!c) return nullptr;
    c->SetPosition(x, y);
    if (skip) {
        c->SetAlpha(255);
        c->SetState(Parts::Character::Shown);
        c->SetEyeFrame(0);
    } else {
        c->Show(showDelay);
    }
    return c;
}

}  // namespace

std::unique_ptr<Parts::Character> SetStrategy::Build(const std::string& archivePath) {
    // The loaded data is freed when this method returns, so the finished character must not go on
    // pointing into it.
    std::unique_ptr<ObjectsLoader::CharacterData> data = loader_->Load(archivePath);
    if (!data) return nullptr;
    return maker_->Make(data.get());
}

Parts::Character* SetStrategy::LoadCharacter(const std::string& name, int layer, ScenarioScreen* screen,
                                             int showDelay, Parts::ObjectManager* manager, bool keep) {
    if (name.empty() || !IsStandingLayer(layer)) return nullptr;
    std::unique_ptr<Parts::Character> c = Build(Parts::Resources::ObjectFolder() + "Character\\" + name + ".cobj");
    if (!c) return nullptr;
    // Null when restoring means no skip, so a restored character follows its showDelay like one
    // set in normal play.
    const bool skip = SkipModes(screen);
    if (!manager) {
        // While skipping the characters the new one replaces vanish at once; otherwise they fade
        // out when it starts to show.
        if (skip) c->FadeOutOthers(layer, true, Parts::ObjectManager::GetCurrent());
        // Until this assignment the null manager is what marks the call as coming without a stage
        // of its own; filling it in earlier would select the other branch.
        manager = Parts::ObjectManager::GetCurrent();
    } else if (!keep) {
        // With a given manager the old characters of the layer are replaced at once, whatever the
        // mode. Passing keep leaves them, so that several characters can stand on one layer. With
        // a null manager keep has no effect.
        c->FadeOutOthers(layer, true, manager);
    }
    if (!manager) return nullptr;
    return Stand(std::move(c), *manager, layer, Parts::Character::StandingX(layer), 0, skip, showDelay);
}

Parts::Character* SetStrategy::LoadFace(ScenarioScreen* screen, const std::string& name, int showDelay,
                                        Parts::ObjectManager* manager) {
    if (name.empty()) return nullptr;
    std::unique_ptr<Parts::Character> c = Build(Parts::Resources::ObjectFolder() + "Face\\" + name + ".cobj");
    if (!c) return nullptr;
    const bool skip = SkipModes(screen);
    // When a manager is given, no other face is faded out here; the new one is simply added to the
    // layer.
    if (!manager) {
        if (skip) c->FadeOutOthers(kFaceLayer, true, Parts::ObjectManager::GetCurrent());
        manager = Parts::ObjectManager::GetCurrent();
    }
    if (!manager) return nullptr;
    return Stand(std::move(c), *manager, kFaceLayer, 0, kFaceY, skip, showDelay);
}

void SetStrategy::LoadEventGraphic(const std::string& name, int layer, ScenarioScreen* screen,
                                   Parts::ObjectManager* manager) {
    if (layer != 14 && layer != 15) return;
    Parts::ObjectManager* target = Target(manager);
    if (!target) return;
    // The pictures the new one replaces fade out under it: the two cross-fade.
    for (Parts::Object* object : Snapshot(*target, layer))
        if (auto* old = dynamic_cast<Parts::EventImage*>(object)) old->SetState(Parts::EventImage::FadingOut);
    // Tested after the old pictures have begun to fade, so a refused name still takes the previous
    // picture off the stage.
    if (!IsPlainPictureName(name)) return;
    auto e = std::make_unique<Parts::EventImage>();
    e->SetBoard(Parts::BoardOps::Create(0, 0, Parts::Resources::TextureFolder() + "Event\\" + name));
    e->SetName(name);
    // A picture that could not be loaded is dropped here, before it can be marked as seen or
    // added.
    if (!e->GetBoard()) return;
    Parts::BoardOps::SetSize(e->GetBoard(), kScreenSize.width, kScreenSize.height);
    Parts::BoardOps::SetSource(e->GetBoard(), 0, 0);
    // The fade-in starts from fully transparent; the skip branch overrides this with full opacity.
    e->SetAlpha(0);
    if (SkipModes(screen)) {
        e->SetAlpha(255);
        e->SetState(Parts::EventImage::Shown);
    } else {
        e->SetState(Parts::EventImage::FadingIn);
    }
    Parts::EventImage::MarkSeen(name);
    target->AddObject(layer, std::move(e));
}

void SetStrategy::RestoreBackground(int layer, Parts::ObjectManager* manager, int alpha, const std::string& name) {
    LoadBackground(layer, manager, alpha, name);
}

Parts::Character* SetStrategy::RestoreCharacter(const std::string& name, int layer, int showDelay,
                                                Parts::ObjectManager* manager, bool keep) {
    return LoadCharacter(name, layer, nullptr, showDelay, manager, keep);
}

Parts::Character* SetStrategy::RestoreFace(const std::string& name, int showDelay, Parts::ObjectManager* manager) {
    return LoadFace(nullptr, name, showDelay, manager);
}

void SetStrategy::RestoreEventGraphic(const std::string& name, int layer, Parts::ObjectManager* manager) {
    // The null screen makes the restored picture fade in even if the conductor is skipping.
    LoadEventGraphic(name, layer, nullptr, manager);
}

// ---- clear, allclear ----

int ClearStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::Presentation)) return StatePlaying;
    const std::string position = element->GetAttribute("position");
    if (position.empty()) return StatePlaying;
    Parts::ObjectManager* manager = Parts::ObjectManager::GetCurrent();
    if (!manager) return StatePlaying;
    const int layer = Parts::ObjectManager::GetLayerIndex(position);
    const bool skip = SkipModes(screen);
    // Layers that match neither test below run through the loop without any change.
    for (Parts::Object* object : Snapshot(*manager, layer)) {
        if (IsStandingLayer(layer) || layer == kFaceLayer) {
            auto* c = dynamic_cast<Parts::Character*>(object);
            if (!c) continue;
            if (skip) {
                EndAtOnce(*c, manager);
            } else {
                c->SetState(Parts::Character::FadingOut);
                c->SetEyeFrame(0);
            }
        } else if (layer == 14 || layer == 15) {
            auto* e = dynamic_cast<Parts::EventImage*>(object);
            if (!e) continue;
            // Unlike EndAtOnce, no update step is run for the picture: it turns invisible now, and
            // its state lets a later update end it.
            if (skip && e->GetBoard()) e->SetAlpha(0);
            e->SetState(Parts::EventImage::FadingOut);
        }
    }
    // Carries out the deletions queued by EndAtOnce. It has to wait until the loop is over,
    // because the snapshot still holds pointers to those objects.
    manager->FlushDeferred();
    return StatePlaying;
}

int AllClearStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::NotJump)) return StatePlaying;
    if (auto* sounds = Audio::SoundManager::GetInstance())
        sounds->FadeOutChannel(Audio::SoundManager::Voice, kAllClearVoiceFadeMs);
    // The bound is included, so the place banner's layer is emptied as well.
    if (Parts::ObjectManager* manager = Parts::ObjectManager::GetCurrent())
        for (int layer = 0; layer <= kPlaceLayer; ++layer) manager->ClearLayer(layer);
    return StatePlaying;
}

// ---- move ----

int MoveStrategy::Speed(const std::string& speed) {
    // An empty value and an unreadable one differ: empty gives 60 frames, while text without a
    // number reads as 0, is raised to 10 and gives the slowest slide, 300 frames.
    if (speed.empty()) return 60;
    int v = Decimal(speed);
    // The formula for values above 50 meets its neighbours at both ends: 50 would give 50 and 100
    // would give 250. Testing for 100 first also keeps 4 * v from overflowing on huge numbers.
    if (v >= 100) v = 250;
    else if (v <= 10) v = 10;
    else if (v > 50) v = 4 * v - 150;
    // "50" gives x = 1 and 60 frames; "60" becomes 90, so x = 1.8 and 33.3 is cut to 33; "100"
    // becomes 250, so x = 5 and 12 frames. With v held to 10..250 the result lies between 12 and
    // 300 and is never zero, which Execute needs for its division.
    const float x = static_cast<float>(static_cast<double>(v) / 50.0);
    const float frames = 60.0f / x;
    return static_cast<int>(frames);
}

int MoveStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::Presentation)) return StatePlaying;
    const std::string source = element->GetAttribute("source");
    const std::string destination = element->GetAttribute("destination");
    if (source.empty() || destination.empty()) return StatePlaying;
    static const std::string kStanding = "立ち絵";
    if (platform::mbcs::Find(source, kStanding) == std::string::npos ||
        platform::mbcs::Find(destination, kStanding) == std::string::npos)
        return StatePlaying;
    const int from = Parts::ObjectManager::GetLayerIndex(source);
    const int to = Parts::ObjectManager::GetLayerIndex(destination);
    // A name that merely contains 立ち絵 but is no standing layer has no standing x to go to.
    if (!IsStandingLayer(from) || !IsStandingLayer(to)) return StatePlaying;
    Parts::ObjectManager* manager = Parts::ObjectManager::GetCurrent();
    if (!manager) return StatePlaying;

    const int xFrom = Parts::Character::StandingX(from);
    const int xTo = Parts::Character::StandingX(to);
    const int frames = Speed(element->GetAttribute("speed"));
    const bool transparent = element->GetAttribute("transparent") == "on";
    // Pixels per frame, negative for a slide to the left: 300 pixels leftwards in 60 frames is -5.
    // It is a float because the distance need not divide evenly by the frames.
    const float step = static_cast<float>(xTo - xFrom) / static_cast<float>(frames);
    const bool skip = SkipModes(screen);

    std::vector<Parts::Character*> moving;
    for (Parts::Object* object : Snapshot(*manager, from)) {
        object->SetSlideSpeed(step);
        object->SetSlideFramesLeft(frames);
        // The new layer is only noted here; the change of layer waits for the second loop, after
        // the flush and the fading out of the characters at the destination.
        object->SetRequestedLayer(to);
        auto* c = dynamic_cast<Parts::Character*>(object);
        if (!c) continue;
        if (skip) {
            // Skipping puts the character where the slide would have ended and cancels the slide
            // set just above; otherwise it would move on from there.
            c->SetPosition(xTo, 0);
            c->SetSlideSpeed(0.0f);
            c->SetSlideFramesLeft(0);
            if (transparent) {
                EndAtOnce(*c, manager);
                // An ended character is queued for deletion and must not be collected, since the
                // flush below removes it.
                continue;
            }
        } else if (transparent) {
            c->SetState(Parts::Character::FadingOut);
            c->SetEyeFrame(0);
        }
        moving.push_back(c);
    }
    // Deletions are carried out before the layers change, so ended characters take no part in the
    // second loop.
    manager->FlushDeferred();
    // The collected pointers are borrowed and may be stale by now, so nothing is called on a
    // character until the manager confirms that it still stands on a layer.
    for (Parts::Character* c : moving) {
        // A character the flush or an earlier fade-out has deleted is not moved.
        if (!manager->StandsOnAnyLayer(c)) continue;
        c->FadeOutOthers(to, skip, manager);
        // Asked again because the fade-out just made can itself remove characters when skipping.
        if (!manager->StandsOnAnyLayer(c)) continue;
        manager->MoveToPendingLayer(c);
    }
    return StatePlaying;
}

// ---- facechange, animation ----

namespace {

Parts::Character* FindCharacter(const std::string& name) {
    Parts::ObjectManager* manager = Parts::ObjectManager::GetCurrent();
    // The cast also gives null for an object that has the name but is no character, so callers
    // need just one test.
    return manager ? dynamic_cast<Parts::Character*>(manager->FindObjectInAllLayers(name)) : nullptr;
}

}  // namespace

int FaceChangeStrategy::Execute(ScenarioScreen* screen, Element* element) {
    ScenarioConductor* conductor = Runs(screen, element, RunTest::Presentation);
    if (!conductor) return StatePlaying;
    const std::string object = element->GetAttribute("object");
    const std::string type = element->GetAttribute("type");
    if (object.empty() || type.empty()) return StatePlaying;
    Parts::Character* c = FindCharacter(object);
    if (!c) return StatePlaying;
    const int expression = ExpressionIndex(type);
    // An unknown expression name leaves the character's face as it is.
    if (expression < 0) return StatePlaying;
    const std::string time = element->GetAttribute("time");
    const int ms = time.empty() ? 0 : Decimal(time);
    // A missing, zero, negative or unreadable time all mean an immediate change.
    if (Skipping(*conductor) || ms <= 0) {
        // Start and target are the same expression, so nothing of the old face remains to be
        // shown.
        c->SetExpressionState(expression, expression, 0);
    } else {
        // The current expression is handed over as the one to keep showing until the time has
        // passed.
        c->SetExpressionState(c->GetExpression(), expression, ms);
    }
    return StatePlaying;
}

int AnimationStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::Presentation)) return StatePlaying;
    const std::string object = element->GetAttribute("object");
    const std::string type = element->GetAttribute("type");
    if (object.empty() || type.empty()) return StatePlaying;
    Parts::Character* c = FindCharacter(object);
    if (!c) return StatePlaying;
    Parts::AnimationParts* part = c->FindAnimation(type);
    if (!part) return StatePlaying;
    // Only the exact value "on" starts the part; any other value, or none at all, resets it.
    if (element->GetAttribute("state") == "on") {
        part->Play(element->GetAttribute("loop") == "on");
    } else {
        part->Reset();
    }
    return StatePlaying;
}

// ---- eventgraphic, eventgraphicend ----

int EventGraphicStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::NotJump)) return StatePlaying;
    const std::string name = element->GetAttribute("name");
    if (name.empty()) return StatePlaying;
    // The variable below stores this row number, not the id, so the row order of the still table
    // matters to anything that keeps the variable.
    const int index = EventGraphicIndex(name);
    if (index < 0) return StatePlaying;
    if (auto* variables = Variable::VariableManager::GetInstance())
        variables->SetVariable(kLastEventGraphicVariable, index);
    if (auto* system = Variable::SystemVariableManager::GetInstance())
        if (system->GetSystemInt(name) == 0) system->SetSystemInt(name, 1);

    Parts::DialogueTextBox* dialogue = screen->GetDialogueTextBox();
    // Tested after the variables are written: a second eventgraphic while the button is already
    // coming in still changes which picture is recorded, but does not restart the fade or the
    // sparkles.
    if (screen->GetSkinshipNoticeState() == ScenarioScreen::NoticeFadingIn || !dialogue) return StatePlaying;
    screen->SetSkinshipNoticeState(ScenarioScreen::NoticeFadingIn);
    Control::Button* button = dialogue->GetSkinshipButton();
    if (!button) return StatePlaying;
    // The burst is placed at the centre of the button: with x = 100 and a width of 80 it starts at
    // 140.
    screen->StartSkinshipGlitter(button->GetX() + button->GetWidth() / 2, button->GetY() + button->GetHeight() / 2);
    // The screen fades the button in from here and stops the sparkles once it is opaque.
    button->SetActive(1);
    button->SetAlpha(0);
    return StatePlaying;
}

int EventGraphicEndStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::None)) return StatePlaying;
    // Repeating the command neither restarts the fade-out nor stops the sparkles a second time.
    if (screen->GetSkinshipNoticeState() != ScenarioScreen::NoticeFadingOut) {
        screen->SetSkinshipNoticeState(ScenarioScreen::NoticeFadingOut);
        // No new sparkles; the ones in flight finish their course, then the screen deletes the burst.
        screen->StopSkinshipGlitter();
    }
    // Outside the test above, so the variable is reset even when the button is already fading.
    // Rows count from 0, so -1 cannot be taken for a picture.
    if (auto* variables = Variable::VariableManager::GetInstance())
        variables->SetVariable(kLastEventGraphicVariable, -1);
    return StatePlaying;
}

// ---- place ----

int PlaceStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::NotSkipOutsideItem)) return StatePlaying;
    const std::string name = element->GetAttribute("name");
    if (name.empty()) return StatePlaying;
    Parts::ObjectManager* manager = Parts::ObjectManager::GetCurrent();
    if (!manager) return StatePlaying;
    // The banner showing goes at the end of the update pass; both stand until then.
    if (Parts::Object* old = manager->FindObject(kPlaceLayer, ObjectName)) manager->DeferDelete(old);
    auto place = std::make_unique<Parts::Place>();
    place->Load();
    // The fixed name, not the place's own, is what lets the next place command find this banner
    // and replace it.
    place->SetName(ObjectName);
    place->Show(name);
    manager->AddObject(kPlaceLayer, std::move(place));
    return StatePlaying;
}

}  // namespace Scenario
