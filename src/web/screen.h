// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's window on the page's screen element (Emscripten): scaled to fit a
// small screen, its dialogs kept on the screen, and the page's input made to
// behave as a player expects.
#pragma once

class QWidget;

namespace vusk {

// Once the window is first shown (its frame is measured then): where the
// screen is narrower or lower than the window with its frame, everything Qt
// draws is scaled down by one factor so that the window fits. A larger screen
// keeps the designed size.
void FitWindowToScreen(QWidget& window);

// From then on, each dialog and message box is made to fit the screen and
// placed on it.
void KeepWindowsOnScreen(QWidget& window);

// Before the first window is made: the objects through which Qt's windows
// listen for the page's events are made whole even while a dialog waits, and
// Qt takes the clipboard's events of the game alone (web/runtime/library.js says why).
void MakeQtListenersOutsideWaits();

// A press beside every window closes the open menus; Qt's own elements are
// hidden from screen readers, which read the game's mirror; and Qt's text
// input for the browser's keyboard gets a name and asks a phone for its
// keyboard only where text can be typed.
void PrepareInput();

}  // namespace vusk
