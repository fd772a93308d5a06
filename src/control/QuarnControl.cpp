/*
 * Supplies the defaults controls build on: a rectangle hover test, a stored position and
 * synchronous delivery of events to listeners. Position goes through virtual methods, so an
 * override also moves the hover rectangle. The listeners are not owned.
 */
#include "control/QuarnControl.h"

#include <algorithm>

#include "control/ControlInput.h"

namespace Control {

void QuarnControl::Update() { UpdateHover(); }

bool QuarnControl::UpdateHover() {
    ControlInput::MouseState mouse = ControlInput::GetMouseState();
    Point at = GetPosition();
    hover = platform::Rect{at.x, at.y, at.x + width, at.y + height}.Contains(mouse.x, mouse.y);
    return hover != 0;
}

void QuarnControl::SetPosition(const Point& point) {
    x = point.x;
    y = point.y;
}

QuarnControl::Point QuarnControl::GetPosition() const { return {x, y}; }

std::uint8_t QuarnControl::GetAlpha() const { return 255; }

// The base has no transparency: a value set here is dropped and GetAlpha stays 255.
void QuarnControl::SetAlpha(std::uint8_t) {}

void QuarnControl::NotifyListeners(int event) {
    // Handlers may add or remove listeners, which would invalidate iteration over the live list.
    // One added during the call first hears the next event.
    const std::vector<IControlListener*> snapshot = listeners;
    for (IControlListener* listener : snapshot) {
        if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) continue;
        listener->OnControlEvent(this, event);
    }
}

void QuarnControl::AddListener(IControlListener* listener) {
    if (!listener || std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) return;
    listeners.push_back(listener);
}

void QuarnControl::RemoveListener(IControlListener* listener) {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

}  // namespace Control
