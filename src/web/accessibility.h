// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vusk {

// Offers the page the mirror of the game's accessibility (accessibility.cpp),
// which the page starts once the program's second part has arrived.
void OfferAccessibility();

}  // namespace vusk
