// The store kept across playthroughs: the flags of the galleries, the glossary and the
// recollection and sub-scenario catalogue. Registered at start-up, replaced by the system file's
// contents when that file is read, written into it at shutdown.
#pragma once

#include <string>
#include <vector>

#include "utility/Singleton.h"
#include "variable/VariableCollector.h"

namespace Variable {

class SystemVariableManager : public Utility::Singleton<SystemVariableManager> {
public:
    SystemVariableManager() = default;

    // The glossary's ids, in its table's order, which the composition root hands over from the
    // glossary before the store is registered; none until then.
    static void SetGlossaryIds(std::vector<std::string> ids);

    // Every name ResetSystemVariables registers, in its order: the ten event-graphic flags, the
    // glossary ids, the ids of the event graphics with touch regions, the catalogue's flags.
    static const std::vector<std::string>& RegisteredNames();

    void SetSystemInt(const std::string& name, int value) { Ints.SetInt(name, value); }
    int GetSystemInt(const std::string& name) const;

    int GetKind(const std::string& name) const;
    bool HasVariable(const std::string& name, int kind) const;
    bool HasString(const std::string& name) const { return Strings.Exists(name); }

    // Adds every registered name at 0; names already present keep their values.
    void ResetSystemVariables();

    // The integers, then the strings. Loading replaces both only once the whole record has been
    // read, so afterwards exactly the names stored in the record exist.
    void Serialize(platform::Archive& ar) override;

    // The record apart from the live store, so that a file holding several records can be read
    // whole before any of them changes.
    struct Stored {
        IntCollector::Map ints;
        StringCollector::Map strings;
    };
    // Reads one record; throws as Serialize does on a short or malformed one.
    static Stored Read(platform::Archive& ar);
    // Exactly the names of the record exist afterwards, with its values.
    void Apply(Stored stored);

    IntCollector Ints;
    StringCollector Strings;
};

}  // namespace Variable
