// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ending/ending.h"

namespace vusk {

using std::chrono_literals::operator""ms;

// Captions in reveal order; each delay is how long it stays alone before the next timer step, so
// the nine delays add up to 49000 ms from the first caption to the finished step.
const std::array<StoryCaption, kStoryCaptions> kStory = {{
    {VUSK_TRANSLATABLE("Story",
                       "Overcome by greed for vusk, you used your savings to sow a field, and after it grew, you "
                       "burned crop circles into it."),
     8000ms},
    {VUSK_TRANSLATABLE("Story",
                       "A great beam of light shot out of the center of the circle, blasting up into the "
                       "atmosphere, past the stars, past the planets, out of the solar system."),
     8000ms},
    {VUSK_TRANSLATABLE("Story", "And then the aliens came."), 5000ms},
    {VUSK_TRANSLATABLE("Story", "You didn't know what you had done."), 4000ms},
    {VUSK_TRANSLATABLE("Story",
                       "You didn't know what they wanted. You didn't know if they were friendly. All you knew is "
                       "you wanted vusk. All the vusk in the universe."),
     8000ms},
    {VUSK_TRANSLATABLE("Story",
                       "Oh, the aliens had vusk alright. And just like you, they weren't satisfied with the amount "
                       "they had. When you lit your beacon, they knew what it meant, and they knew what they had "
                       "to do."),
     11000ms},
    {VUSK_TRANSLATABLE("Story", "PLANET EARTH DESTROYED."), 1000ms},
    {VUSK_TRANSLATABLE("Story", "TOTAL VUSK: 0"), 1000ms},
    {VUSK_TRANSLATABLE("Story", "GAME OVER"), 3000ms},
}};

// From step 0, each call yields the current caption and moves on, so the tenth call finds step 9
// and reports finished. Any step outside 0..8, negative ones included, is left unchanged, so every
// later call keeps reporting finished.
StoryStep NextStoryStep(int16_t& cinematicStep) {
    if (cinematicStep >= 0 && cinematicStep < kStoryCaptions) {
        // Taken before the increment, so the caption shown is the one the step pointed at.
        const int16_t show = cinematicStep;
        ++cinematicStep;
        return {false, show};
    }
    // -1 names no caption: read show only when finished is false.
    return {true, -1};
}

}  // namespace vusk
