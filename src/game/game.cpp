// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace vusk {

void NewGame(GameState& state) {
    GameState fresh;
    fresh.lastTick = state.lastTick;
    fresh.farmTypes = kFarmTypes;
    fresh.cinematicStep = 0;
    fresh.collected = 100;
    for (Producer producer : kAllProducers) {
        const auto i = SlotOf(producer);
        const ProducerKind& kind = KindOf(producer);
        fresh.farmCount[i] = 0;
        fresh.priceUnit[i] = kind.priceUnit;
        fresh.priceSuffixLen[i] = kind.priceUnit == 1 ? 0 : 1;
        fresh.farmPrice[i] = kind.startingPrice;
        fresh.farmRate[i] = kind.rate;
    }
    state = fresh;
}

std::optional<int32_t> TryCalculatePerSecond(const GameState& state) {
    // Each product and each partial sum must stay in the 32-bit range; in 64
    // bits they are computed exactly, so the check sees every overflow.
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    int64_t total = 0;
    for (int16_t i = 0; i < state.farmTypes; ++i) {
        const int64_t product = static_cast<int64_t>(state.farmRate[i]) * state.farmCount[i];
        if (product < lo || product > hi) return std::nullopt;
        total += product;
        if (total < lo || total > hi) return std::nullopt;
    }
    return static_cast<int32_t>(total);
}

int32_t CalculatePerSecond(const GameState& state) {
    const auto total = TryCalculatePerSecond(state);
    if (!total) throw std::overflow_error("production per second out of range");
    return *total;
}

void AddProduction(GameState& state, double elapsed) {
    const double next = state.collected + CalculatePerSecond(state) * elapsed;
    if (std::isfinite(next))
        state.collected = next;
    else
        state.collected = std::copysign(std::numeric_limits<double>::max(), next);
}

PurchaseResult Purchase(GameState& state, int16_t index) {
    if (index < 0 || index >= state.farmTypes) throw std::out_of_range("producer index");
    const double price = state.farmPrice[index];
    if (price > state.collected) return PurchaseResult::NotEnough;
    if (index == kUfoIndex) return PurchaseResult::Ending;

    if (state.farmCount[index] == std::numeric_limits<int16_t>::max()) return PurchaseResult::TooMany;
    GameState next = state;
    next.farmCount[index] += 1;
    next.collected -= price;
    next.farmPrice[index] = price * kPriceGrowth;
    if (!TryCalculatePerSecond(next) || !std::isfinite(next.farmPrice[index])) return PurchaseResult::TooMany;
    state = next;
    return PurchaseResult::Bought;
}

std::string FarmCountCaption(int16_t count) { return NumberToText(count) + "x"; }

std::string_view UnitLetter(int32_t unit) {
    switch (unit) {
        case kThousand: return "k";
        case kMillion: return "M";
        case kThousandMillion: return "B";
        default: return "";
    }
}

std::string FarmPriceCaption(double price, int32_t unit, int16_t suffixLen) {
    const double inUnit = unit > 0 ? std::floor(price / unit) : price;
    std::string caption = "k" + NumberToText(inUnit).substr(1);
    // The letter of the unit the digits are counted in, so that the caption
    // tells the price even where a save file pairs a producer with a unit
    // other than its own.
    if (suffixLen > 0) caption.append(UnitLetter(unit));
    return caption;
}

std::string FarmPriceCaption(const GameState& state, Producer producer) {
    const auto i = SlotOf(producer);
    return FarmPriceCaption(state.farmPrice[i], state.priceUnit[i], state.priceSuffixLen[i]);
}

std::string RateCaption(Producer producer) {
    const ProducerKind& kind = KindOf(producer);
    if (kind.rateHidden) return "?\?\?\?/s";  // escaped: "??/" is a trigraph
    return NumberToText(kind.rate).substr(1) + "/s";
}

std::string PerSecondCaption(int32_t perSecond) { return NumberToText(perSecond) + " per second"; }

std::string CounterCaption(double collected) { return NumberToText(std::floor(collected)); }

}  // namespace vusk
