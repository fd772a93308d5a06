// Base of every interactive element on screen: a screen object with a pointer rectangle, a
// command name and listeners. A control tests the pointer in its own Update and reports what
// happened synchronously to its listeners with an event number:
//   1 clicked (confirmed), 2 pointer entered, 3 pointer left, 4 value changed,
//   5 click flash started (1 follows when the flash ends).
// Conventions every control keeps: the pointer and this frame's click come from ControlInput; a
// control that takes a click disables input for the rest of the frame, so of two overlapping
// controls the lower (earlier updated) one takes it; pointer shapes are requested per frame;
// listeners are called from inside Update, and a control is never deleted while it notifies
// (listeners defer deletions).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parts/Object.h"
#include "platform/geometry.h"

namespace Control {

class QuarnControl : public Parts::Object {
public:
    class IControlListener {
    public:
        virtual ~IControlListener() = default;
        virtual void OnControlEvent(QuarnControl* sender, int event) = 0;
    };

    enum Event { Clicked = 1, PointerEntered = 2, PointerLeft = 3, ValueChanged = 4, FlashStarted = 5 };

    using Point = platform::Point;

    QuarnControl() = default;
    // Listeners are not told.
    ~QuarnControl() override = default;

    void Load() override = 0;
    void Unload() override = 0;
    // The hover flag: the pointer lies inside [x, x + width) x [y, y + height).
    void Update() override;
    void Draw() override = 0;
    virtual void SetPosition(const Point& point);
    virtual Point GetPosition() const;
    virtual std::uint8_t GetAlpha() const;
    virtual void SetAlpha(std::uint8_t alpha);

    // Every registered listener, in registration order; one that an earlier listener removed
    // during the same notification is not called.
    void NotifyListeners(int event);
    // Registers the listener unless it is already registered.
    void AddListener(IControlListener* listener);
    void RemoveListener(IControlListener* listener);
    // The command name (the object name stays Object::GetName's).
    std::string GetName() const { return commandName; }
    const std::vector<IControlListener*>& GetListeners() const { return listeners; }

    const std::string& GetCommandName() const { return commandName; }
    void SetCommandName(const std::string& command) { commandName = command; }
    // The pointer rectangle's left and top (what GetPosition gives; SetPosition also moves what a
    // control places from it).
    std::int32_t GetX() const { return x; }
    std::int32_t GetY() const { return y; }
    void SetX(std::int32_t value) { x = value; }
    void SetY(std::int32_t value) { y = value; }
    std::int32_t GetWidth() const { return width; }
    std::int32_t GetHeight() const { return height; }
    void SetWidth(std::int32_t value) { width = value; }
    void SetHeight(std::int32_t value) { height = value; }
    // The hover flag of the last Update.
    std::int32_t GetHover() const { return hover; }

protected:
    // The base Update: stores and returns the hover flag.
    bool UpdateHover();

    std::string commandName;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t hover = 0;
    std::vector<IControlListener*> listeners;
};

}  // namespace Control
