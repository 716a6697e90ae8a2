// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The economy of Vusk sandwich: the producers' table, the game state, a new
// game, production per second, the tick, purchases and the captions that show
// them. Plain C++: the window owns a GameState and calls these rules.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vusk {

// The five kinds of producer, in the order of the window's rows and of the
// save file's lines.
enum class Producer : int16_t { Cob, Field, Maze, Harvester, Ufo };

// Number of producer kinds.
inline constexpr int16_t kFarmTypes = 5;
inline constexpr std::array<Producer, kFarmTypes> kAllProducers = {Producer::Cob, Producer::Field, Producer::Maze,
                                                                   Producer::Harvester, Producer::Ufo};
// The UFO: buying it ends the game instead of adding a producer.
inline constexpr int16_t kUfoIndex = static_cast<int16_t>(Producer::Ufo);
// Each purchase makes the next producer of its kind this much dearer.
inline constexpr double kPriceGrowth = 1.1;

// A producer's index, as the rules count producers, and its element in a
// PerFarm array.
constexpr int16_t IndexOf(Producer producer) { return static_cast<int16_t>(producer); }
constexpr size_t SlotOf(Producer producer) { return static_cast<size_t>(producer); }

template <typename T>
using PerFarm = std::array<T, kFarmTypes>;

// The unit a price is written in: "k" for thousands, "M" for millions, "B"
// for thousand millions, or none.
inline constexpr int32_t kThousand = 1000;
inline constexpr int32_t kMillion = 1000000;
inline constexpr int32_t kThousandMillion = 1000000000;

// Marks a text a player reads for Qt's lupdate, which collects it for
// translation (the window translates it in the context given); the rules
// themselves use the English text.
#define VUSK_TRANSLATABLE(context, text) text

// One kind of producer as a new game starts it.
struct ProducerKind {
    std::string_view name;  // as the window names its row and the purchase
    double startingPrice;   // in vusk
    int32_t priceUnit;      // 1, kThousand, kMillion or kThousandMillion, fixed for the game
    int32_t rate;           // vusk per second of one producer
    bool rateHidden;        // the window shows "????/s" instead of the rate
};

// The game's balance.
inline constexpr PerFarm<ProducerKind> kProducerKinds = {{
    {VUSK_TRANSLATABLE("Producer", "Vusk on the cob"), 20, 1, 1, false},
    {VUSK_TRANSLATABLE("Producer", "Vusk field"), 500, 1, 20, false},
    {VUSK_TRANSLATABLE("Producer", "Vusk maze"), 30000, kThousand, 400, false},
    {VUSK_TRANSLATABLE("Producer", "Vuskbine harvester"), 10000000, kMillion, 128000, false},
    {VUSK_TRANSLATABLE("Producer", "Vusk UFO"), 5.0 * kThousandMillion, kThousandMillion, 0, true},
}};

constexpr const ProducerKind& KindOf(Producer producer) { return kProducerKinds[SlotOf(producer)]; }

struct GameState {
    double collected = 0;               // vusk collected so far, may hold a fraction
    int16_t farmTypes = 0;              // number of producer kinds, always kFarmTypes
    PerFarm<int16_t> farmCount{};       // producers owned
    PerFarm<int32_t> farmRate{};        // vusk per second of one producer
    PerFarm<double> farmPrice{};        // price of the next producer
    PerFarm<int16_t> priceSuffixLen{};  // 1 when the price label ends with a unit letter
    PerFarm<int32_t> priceUnit{};       // 1, 1000 (k), 1000000 (M) or 1000000000 (B)
    double lastTick = 0;                // clock reading, in seconds, at the end of the previous tick
    int16_t cinematicStep = 0;          // next ending caption to show

    bool operator==(const GameState&) const = default;
};

// A fresh game from the producers' table: 100 vusk, nothing owned.
// Everything but lastTick is overwritten.
void NewGame(GameState& state);

// Vusk per second of everything owned, or nothing when the total does not
// fit in 32 bits.
std::optional<int32_t> TryCalculatePerSecond(const GameState& state);

// Vusk per second of everything owned. The game never lets the total leave
// the 32-bit range (purchases and loads that would are refused), so a
// total that does not fit is a broken invariant: std::overflow_error.
int32_t CalculatePerSecond(const GameState& state);

// Adds the production of `elapsed` seconds to `collected`. The amount stays
// finite: at the very top of the range it stops growing instead.
void AddProduction(GameState& state, double elapsed);

enum class PurchaseResult {
    NotEnough,  // the price is greater than what was collected; nothing changed
    TooMany,    // a count, the per-second total or the price would leave its range; nothing changed
    Bought,     // one more producer, paid for, and a dearer price
    Ending,     // the UFO was affordable: the game ends, nothing is paid or counted
};

// One purchase request for producer `index` (0 to kFarmTypes - 1).
PurchaseResult Purchase(GameState& state, int16_t index);
inline PurchaseResult Purchase(GameState& state, Producer producer) { return Purchase(state, IndexOf(producer)); }

// Number to text, as every label shows numbers: a blank in place of the sign
// of a number that is not negative, plain digits below 10^15, from there on
// exponent form with at most 15 significant digits ("1E+15",
// "1.23456789012346E+17"). Fractions are written with a full stop, to 15
// significant digits, plainly from 0.0001 on and in exponent form below
// ("1E-05"). Independent of the locale.
std::string NumberToText(double value);

// Count label caption: number to text of the count followed by "x".
std::string FarmCountCaption(int16_t count);

// The letter of a price unit: "k", "M", "B", or none for 1.
std::string_view UnitLetter(int32_t unit);

// Price label caption: "k", the price in its unit rounded down, and the
// unit's letter when `suffixLen` is 1 ("k33k" for 33000 in thousands).
std::string FarmPriceCaption(double price, int32_t unit, int16_t suffixLen);

// A producer's price caption in a game.
std::string FarmPriceCaption(const GameState& state, Producer producer);

// A producer's rate caption, which never changes: "400/s", or "????/s" where
// the rate is kept secret.
std::string RateCaption(Producer producer);

// Per-second label caption: number to text followed by " per second".
std::string PerSecondCaption(int32_t perSecond);

// Counter label caption: the collected amount rounded down.
std::string CounterCaption(double collected);

}  // namespace vusk
