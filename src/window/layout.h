// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's design: every control's place in twips (1/1440 inch, 15 to a
// logical pixel) and the sizes of its fonts. Captions come from the rules
// (the producers, the story) and from the window itself.
#pragma once

#include <array>

#include "ending/ending.h"
#include "game/game.h"

namespace vusk::layout {

inline constexpr int kTwipsPerPixel = 15;

struct Twips {
    int left, top, width, height;
};

// Client area of the window, below the menu bar.
inline constexpr Twips kClientArea{0, 0, 5880, 4095};
// Both frames cover the client area; their right border lies just outside it.
inline constexpr Twips kFrameArea{0, 0, 5895, 4095};

// Font sizes in points, of "MS Sans Serif".
inline constexpr double kDefaultPoints = 8.25;  // the window's own
inline constexpr double kHeadingPoints = 13.5;
inline constexpr double kRowPoints = 9.75;

// The game: the amount collected and the production per second at the top.
inline constexpr Twips kCollectedTitle{120, 120, 2055, 375};
inline constexpr Twips kCounter{2160, 120, 3615, 375};
inline constexpr Twips kPerSecond{120, 480, 5655, 255};

// One row per producer, left to right: name, price, rate of one, number
// owned, Purchase.
struct ProducerRow {
    Twips name, price, rate, count, purchase;
};
// One row of the window a line.
// clang-format off
inline constexpr PerFarm<ProducerRow> kProducerRows = {{
    {{120, 1200, 1455, 255}, {1680, 1200, 1095, 255}, {3120, 1200, 615, 255}, {3840, 1200, 495, 255}, {4560, 1080, 1215, 495}},
    {{120, 1800, 855, 255}, {1320, 1800, 1455, 255}, {3120, 1800, 615, 255}, {3840, 1800, 495, 255}, {4560, 1680, 1215, 495}},
    {{120, 2400, 975, 255}, {1320, 2400, 1455, 255}, {3120, 2400, 615, 255}, {3840, 2400, 495, 255}, {4560, 2280, 1215, 495}},
    {{120, 3000, 1695, 255}, {1920, 3000, 855, 255}, {2880, 3000, 855, 255}, {3840, 3000, 495, 255}, {4560, 2880, 1215, 495}},
    {{120, 3600, 975, 255}, {1680, 3600, 1095, 255}, {3120, 3600, 615, 255}, {3840, 3600, 495, 255}, {4560, 3480, 1215, 495}},
}};
// clang-format on

// The start screen: a heading, a line of text and a button for each choice.
struct StartChoice {
    Twips heading, text, button;
};
inline constexpr StartChoice kNewGameChoice{{480, 960, 2055, 615}, {480, 1320, 2415, 495}, {3600, 960, 1695, 735}};
inline constexpr StartChoice kLoadGameChoice{{480, 2160, 2055, 615}, {480, 2520, 2415, 495}, {3600, 2160, 1695, 735}};

// The ending: the story, top to bottom (its last caption in bold), and the
// erase button.
inline constexpr std::array<Twips, kStoryCaptions> kStoryCaptionBoxes = {{
    {120, 240, 5535, 495},
    {120, 720, 5535, 495},
    {120, 1200, 5535, 255},
    {120, 1560, 5535, 255},
    {120, 1920, 5535, 495},
    {120, 2400, 5535, 735},
    {480, 3240, 2415, 255},
    {480, 3480, 1335, 255},
    {480, 3720, 1455, 255},
}};
inline constexpr Twips kEraseButton{3600, 3360, 1575, 495};

}  // namespace vusk::layout
