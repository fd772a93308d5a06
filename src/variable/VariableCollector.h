// A named store of one kind of value (32-bit integers or CP932 strings). A name exists only once
// it has been added: Set never adds, Get of an absent name leaves the caller's preset value. The
// map's order is plain byte order of the CP932 names, which is also the order the record is
// stored in.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/archive.h"

namespace Variable {

template <class T>
class VariableCollector {
    static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::string>,
                  "a collector holds 32-bit integers or strings");

public:
    using Map = std::map<std::string, T>;

    virtual ~VariableCollector() = default;

    bool Exists(const std::string& name) const { return !name.empty() && values_.count(name) != 0; }

    bool Add(const std::string& name, const T& value) {
        if (name.empty()) return false;
        return values_.emplace(name, value).second;
    }
    void Get(const std::string& name, T& out) const {
        auto it = values_.find(name);
        if (it != values_.end()) out = it->second;
    }
    void Set(const std::string& name, const T& value) {
        auto it = values_.find(name);
        if (it != values_.end()) it->second = value;
    }

    bool AddInt(const std::string& name, std::int32_t value) requires std::is_same_v<T, std::int32_t> {
        return Add(name, value);
    }
    void GetInt(const std::string& name, std::int32_t& out) const requires std::is_same_v<T, std::int32_t> {
        Get(name, out);
    }
    void SetInt(const std::string& name, std::int32_t value) requires std::is_same_v<T, std::int32_t> {
        Set(name, value);
    }
    bool AddString(const std::string& name, const std::string& value) requires std::is_same_v<T, std::string> {
        return Add(name, value);
    }
    void GetString(const std::string& name, std::string& out) const requires std::is_same_v<T, std::string> {
        Get(name, out);
    }
    void SetString(const std::string& name, const std::string& value) requires std::is_same_v<T, std::string> {
        Set(name, value);
    }

    void Clear() { values_.clear(); }
    void Replace(Map values) { values_.swap(values); }
    std::size_t Size() const { return values_.size(); }
    const Map& Values() const { return values_; }

    // Record: a 32-bit count, then {name, value} per entry in ascending name order. Loading
    // replaces the map only once the whole record has been read; a short or malformed record
    // throws and leaves the current values as they were.
    virtual void Serialize(platform::Archive& ar) {
        if (ar.IsStoring()) {
            ar << static_cast<std::uint32_t>(values_.size());
            for (const auto& [name, value] : values_) ar << name << value;
            return;
        }
        Replace(Read(ar));
    }

    // Reads one record without touching this collector. A name that repeats keeps its first value.
    static Map Read(platform::Archive& ar) {
        std::uint32_t count = 0;
        ar >> count;
        // Smallest entry: an empty name's one-byte prefix plus the value's smallest form.
        constexpr std::size_t minEntry = 1 + (std::is_same_v<T, std::string> ? 1 : 4);
        if (count > ar.BytesLeft() / minEntry) throw platform::EndOfData();
        Map loaded;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string name;
            T value{};
            ar >> name >> value;
            loaded.emplace(std::move(name), std::move(value));
        }
        return loaded;
    }

private:
    Map values_;
};

using IntCollector = VariableCollector<std::int32_t>;
using StringCollector = VariableCollector<std::string>;

}  // namespace Variable
