/*
 * Chooses between pointer images drawn by the engine and the system cursor, reading the preference
 * afresh at each decision. SetCursorType and ResetToArrow record a request and pass it to Apply,
 * which selects an image or a system shape; Update moves the images to the pointer, and Draw
 * paints the selected one. System access goes through g_system, whose empty members fall back to
 * the platform window and the input manager. LoadCursors has to run before an image can be
 * selected.
 */
#include "input/MouseDecorater.h"

#include <utility>

#include "drawing/DirectXGraphics.h"
#include "input/InputManager.h"
#include "parts/BoardImages.h"
#include "platform/window.h"
#include "parts/Resources.h"
#include "platform/geometry.h"
#include "variable/Preference.h"

namespace Input {

using platform::kScreenSize;

namespace {

const char* const kCursorFolder = MouseDecorater::CursorFolder;
const auto& kCursorFiles = MouseDecorater::CursorFiles;

MouseDecorater::System g_system;

// The system cursor keeps a display count: visible while it is 0 or more.
void ShowSystemCursor(bool show) {
    if (g_system.showCursor) {
        g_system.showCursor(show);
        return;
    }
    if (show) {
        // One call moves the count by one, so it takes a loop to change visibility: from -3, three
        // calls reach 0.
        while (platform::window::ShowCursor(true) < 0) {
        }
    } else {
        while (platform::window::ShowCursor(false) >= 0) {
        }
    }
}

void SetSystemShape(int type) {
    if (g_system.setShape) {
        g_system.setShape(type);
        return;
    }
    static const platform::window::Cursor shapes[] = {platform::window::Cursor::Arrow, platform::window::Cursor::Hand,
                                                      platform::window::Cursor::IBeam};
    if (type >= 0 && type < MouseDecorater::CursorCount) platform::window::SetCursor(shapes[type]);
}

// The pointer in picture pixels, and whether it lies over the picture.
bool ReadPointer(int& x, int& y) {
    if (g_system.pointer) return g_system.pointer(x, y);
    // The input manager's pointer: the window's, less the letterbox band in full screen.
    Input::InputManager* input = Input::InputManager::GetInstance();
    // x and y stay as the caller set them, so Update then places the images at 0, 0.
    if (input == nullptr) return false;
    platform::Point at;
    input->GetMouseState(&at, nullptr, nullptr);
    x = at.x;
    y = at.y;
    return x >= 0 && y >= 0 && x < kScreenSize.width &&
           y < kScreenSize.height;
}

}  // namespace

const char* const MouseDecorater::CursorFiles[CursorCount] = {"cursor_a.png", "cursor_b.png", "cursor_c.png"};

void MouseDecorater::SetSystem(System system) { g_system = std::move(system); }

MouseDecorater::MouseDecorater() = default;

MouseDecorater::~MouseDecorater() { UnloadCursors(); }

bool MouseDecorater::DesignCursorOn() {
    const auto* pref = Variable::Preference::GetInstance();
    return pref != nullptr && pref->DesignCursor == 1;
}

bool MouseDecorater::FullScreenOn() {
    const auto* pref = Variable::Preference::GetInstance();
    return pref != nullptr && pref->FullScreen != 0;
}

int MouseDecorater::LoadCursors() {
    const std::string folder = Parts::Resources::TextureFolder() + kCursorFolder;
    for (const char* file : kCursorFiles) {
        auto image = std::make_unique<Parts::BoardImages>();
        image->LoadImage(folder + file);
        image->SetPosition(0, 0);
        image->AddFrame(0, 0, CursorSize, CursorSize, 0);
        // The index in the list serves as the cursor type, so the list must be empty before
        // loading.
        images.push_back(std::move(image));
    }
    return 1;
}

void MouseDecorater::UnloadCursors() {
    // This pointer does not own its image, so it is cleared before the images are destroyed.
    currentImage = nullptr;
    for (const auto& image : images) image->Unload();
    images.clear();
}

void MouseDecorater::Apply(int type) {
    if (DesignCursorOn()) {
        // A negative type becomes a huge unsigned value, so one comparison rejects it and also
        // covers an empty list.
        currentImage = static_cast<std::size_t>(type) < images.size() ? images[static_cast<std::size_t>(type)].get() : nullptr;
        ShowSystemCursor(false);
    } else {
        currentImage = nullptr;
        SetSystemShape(type);
        ShowSystemCursor(true);
    }
}

void MouseDecorater::SetCursorType(int type) {
    if (type < Arrow || type > IBeam) return;
    // Hand and IBeam can still replace each other: Hand then Arrow stays Hand, Hand then IBeam
    // gives IBeam.
    if (requestedType != Arrow && type == Arrow) return;
    requestedType = type;
    Apply(type);
}

// Assigns the request directly, because SetCursorType would refuse the arrow after a hand or
// I-beam.
void MouseDecorater::ResetToArrow() {
    requestedType = Arrow;
    Apply(Arrow);
}

void MouseDecorater::Update() {
    // Only the request is cleared; currentImage is kept, so Draw still shows the shape applied
    // earlier.
    requestedType = Arrow;
    int px = 0, py = 0;
    const bool inside = ReadPointer(px, py);
    // The hot spot is the image's top-left pixel.
    for (const auto& image : images) {
        image->SetPosition(px, py);
    }
    const bool design = DesignCursorOn();
    if (!FullScreenOn() && design) {
        if (inside) {
            ShowSystemCursor(false);
        } else {
            SetSystemShape(requestedType);
            ShowSystemCursor(true);
        }
    }
    // Apply leaves no image while the setting is off; once it is turned on, the arrow image fills
    // in.
    if (design && currentImage == nullptr && !images.empty()) {
        currentImage = images.front().get();
        ShowSystemCursor(false);
    }
}

void MouseDecorater::Draw() {
    if (currentImage != nullptr) currentImage->Draw();
}

}  // namespace Input
