// The named effects the script can start: the one table of class names the effect manager makes
// effects from, in the order names are compared, and the order in which a save recognises the
// classes it keeps. Each class gets its maker and type test in effect/EffectBindings.cpp; a name
// without them makes nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Effect {

class QuarnEffect;

// Makers and type tests for the entries.
template <class T>
std::unique_ptr<QuarnEffect> MakeEffect() {
    return std::make_unique<T>();
}
template <class T>
bool IsEffectOf(const QuarnEffect& effect) {
    return dynamic_cast<const T*>(&effect) != nullptr;
}

struct EffectClass {
    std::string name;
    // Kept in saves (and started again when the save is loaded).
    bool persistent = false;
    // A new effect of the class; null while the class is not built.
    std::unique_ptr<QuarnEffect> (*create)() = nullptr;
    // True when the effect is of the class (or derives from it); null while the class is not
    // built.
    bool (*isInstance)(const QuarnEffect& effect) = nullptr;
};

struct EffectCatalogue {
    // In the order CreateEffect compares the names.
    std::vector<EffectClass> classes;
    // Names of the persistent classes in the order a save tests an effect against them (a
    // class that derives from another is found under the one tested first).
    std::vector<std::string> saveOrder;

    // The class of that exact name (byte for byte); null when there is none.
    const EffectClass* Find(const std::string& name) const;
    EffectClass* Find(const std::string& name);

    // Gives the class of that name T as its maker and type test; false when no class has the name.
    template <class T>
    bool Bind(const std::string& name) {
        EffectClass* c = Find(name);
        if (!c) return false;
        c->create = &MakeEffect<T>;
        c->isInstance = &IsEffectOf<T>;
        return true;
    }

    // The game's catalogue.
    static const EffectCatalogue& Game();
    // The catalogue the effect manager uses: the game's, or one a test installed.
    static const EffectCatalogue& Current();
};

// Gives the game's classes their makers (effect/EffectBindings.cpp). Kept apart from the table, so
// that the readers of saved effect records can be built and fuzzed without the effects themselves.
void BindGameEffects(EffectCatalogue& catalogue);

// Installs another catalogue for its lifetime (tests of the manager's own rules).
class ScopedCatalogue {
public:
    explicit ScopedCatalogue(const EffectCatalogue& catalogue);
    ~ScopedCatalogue();
    ScopedCatalogue(const ScopedCatalogue&) = delete;
    ScopedCatalogue& operator=(const ScopedCatalogue&) = delete;

private:
    const EffectCatalogue* previous_;
};

}  // namespace Effect
