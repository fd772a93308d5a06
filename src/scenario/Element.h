// One unit of work for the executor, cut from a script line: a command tag with its attributes,
// a speaker line ("name"), one displayable character ("letter"), or the end of the script
// ("scenarioEnd"). Elements travel from the parser to the executor in ElementCollector queues.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

namespace Scenario {

class Element {
public:
    Element() = default;
    explicit Element(std::string elementName) : name(std::move(elementName)) {}
    virtual ~Element() = default;

    // A copy of the value; empty when absent, so to the commands a missing attribute and an
    // empty one are the same.
    std::string GetAttribute(const std::string& key) const;
    // The first value given for a key stays.
    void AddAttribute(const std::string& key, const std::string& value);

    std::string name;
    // Byte-wise ordered, exact and case-sensitive CP932 names and values.
    std::map<std::string, std::string> attributes;
    // 0-based script line that produced the element; 0 until the scenario parser stamps it.
    std::int32_t line = 0;
};

// A first-in, first-out queue of owned elements.
class ElementCollector {
public:
    ElementCollector() = default;
    ElementCollector(const ElementCollector&) = delete;
    ElementCollector& operator=(const ElementCollector&) = delete;
    virtual ~ElementCollector() = default;

    // Appends at the back; a null element is not queued (Pop's null means "empty").
    void Push(std::unique_ptr<Element> element);
    // The front element, or null when the queue is empty.
    std::unique_ptr<Element> Pop();
    void Clear() { queue_.clear(); }
    bool IsEmpty() const { return queue_.empty(); }
    std::size_t Count() const { return queue_.size(); }
    // Exchanges the whole contents in constant time.
    void Swap(ElementCollector& other) noexcept { queue_.swap(other.queue_); }
    // Read-only view, for tests and diagnostics.
    const std::deque<std::unique_ptr<Element>>& Elements() const { return queue_; }

private:
    std::deque<std::unique_ptr<Element>> queue_;
};

}  // namespace Scenario
