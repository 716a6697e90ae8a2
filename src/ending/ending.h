// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The alien ending: the nine story captions, how long each stays alone
// before the next, and the reveal step driven by the ending timer. Plain C++.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string_view>

#include "game/game.h"

namespace vusk {

struct StoryCaption {
    std::string_view text;
    std::chrono::milliseconds delay;  // before the next step
};

inline constexpr int kStoryCaptions = 9;

// The story, revealed top to bottom.
extern const std::array<StoryCaption, kStoryCaptions> kStory;

// From the UFO's purchase to the first caption.
inline constexpr std::chrono::milliseconds kFirstStoryDelay{1800};

// What one event of the ending timer does.
struct StoryStep {
    bool finished;  // every caption has been shown: show the erase button, stop the timer
    int16_t show;   // otherwise: the caption to show
};

// Advances `cinematicStep` over the story's captions.
StoryStep NextStoryStep(int16_t& cinematicStep);

}  // namespace vusk
