/*
 * Stores and looks up an element's attributes, and passes elements through a queue that owns them
 * until Pop hands them over.
 */
#include "scenario/Element.h"

namespace Scenario {

std::string Element::GetAttribute(const std::string& key) const {
    auto it = attributes.find(key);
    return it == attributes.end() ? std::string() : it->second;
}

// emplace leaves an existing key alone; operator[] would let a repeat overwrite it.
void Element::AddAttribute(const std::string& key, const std::string& value) { attributes.emplace(key, value); }

void ElementCollector::Push(std::unique_ptr<Element> element) {
    if (element) queue_.push_back(std::move(element));
}

std::unique_ptr<Element> ElementCollector::Pop() {
    if (queue_.empty()) return nullptr;
    // Moved out first, since pop_front destroys the slot and whatever it still owns.
    std::unique_ptr<Element> front = std::move(queue_.front());
    queue_.pop_front();
    return front;
}

}  // namespace Scenario
