// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's clock. Production is paid by the time that passed between two
// ticks, so it comes from a monotonic clock: a change of the system's time or
// midnight adds nothing. Tests install a clock of their own.
#pragma once

#include <chrono>
#include <functional>

namespace vusk {

// Seconds from a monotonic clock.
using ClockFunction = std::function<double()>;

inline double MonotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace vusk
