// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The browser tests' view of the game in a web page (Emscripten).
#pragma once

namespace vusk {

// Where the page's address asks for it (?testhooks), or the page did before
// the game started: globalThis.vuskGame.find(what) tells where a control is
// drawn, .windows() where each window is, .scale() the screen's factor.
void ExposeTestHooks();

}  // namespace vusk
