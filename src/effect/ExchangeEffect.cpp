#include "effect/ExchangeEffect.h"

#include <array>

namespace Effect {

namespace {

std::array<ExchangeEffect::Maker, ExchangeEffect::KindCount>& Makers() {
    static std::array<ExchangeEffect::Maker, ExchangeEffect::KindCount> makers{};
    return makers;
}

bool ValidKind(ExchangeEffect::Kind kind) { return kind >= 0 && kind < ExchangeEffect::KindCount; }

}  // namespace

ExchangeEffect* ExchangeEffect::Make(Kind kind, const std::string& colour) {
    if (!ValidKind(kind)) return nullptr;
    Maker maker = Makers()[kind];
    return maker ? maker(colour) : nullptr;
}

ExchangeEffect::Maker ExchangeEffect::SetMaker(Kind kind, Maker maker) {
    if (!ValidKind(kind)) return nullptr;
    Maker previous = Makers()[kind];
    Makers()[kind] = maker;
    return previous;
}

}  // namespace Effect
