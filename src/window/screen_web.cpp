// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's window on the page's screen element (Emscripten). Qt for
// WebAssembly makes the element its screen, in CSS pixels; a phone's is narrower
// than the window with its frame. There Qt's own high-DPI scaling draws
// everything smaller by one factor per screen: every caption keeps its box,
// since the text is laid out in the same logical pixels, and a touch is
// mapped back through the same factor.
#include "window/screen_web.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <emscripten.h>

#include <algorithm>

namespace {

// The frame Qt for WebAssembly draws around a shown window, in CSS pixels: it
// is drawn at that size whatever the scale of the window. Qt measures it on
// the page, so a window not shown yet has none.
QMargins PlatformFrame(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    if (!handle) return {};
    return handle->frameMargins() * QHighDpiScaling::factor(handle->screen());
}

QSize Shrunk(QSize size, const QMargins& by) {
    return QSize(size.width() - by.left() - by.right(), size.height() - by.top() - by.bottom());
}

// The factor that fits `content` and its frame into `room`, both in CSS
// pixels: 1 where it fits as designed.
qreal FitFactor(QSize content, const QMargins& frame, QSize room) {
    const QSize inside = Shrunk(room, frame);
    qreal factor = 1;
    if (content.width() > 0) factor = std::min(factor, qreal(inside.width()) / content.width());
    if (content.height() > 0) factor = std::min(factor, qreal(inside.height()) / content.height());
    // Past a quarter nothing could be read or hit any more.
    return std::max(factor, qreal(0.25));
}

// The window's size as designed, without its frame, in logical pixels.
QSize DesignedSize(QWidget& window) {
    window.ensurePolished();
    if (window.layout()) window.layout()->activate();
    return window.sizeHint().expandedTo(window.minimumSize());
}


// Whether the page's primary pointer is a finger (a phone's or a tablet's
// touch screen), as CSS's pointer media feature tells.
EM_JS(int, vusk_pointer_is_coarse, (), { return matchMedia("(pointer: coarse)").matches ? 1 : 0; });

// Keeps each dialog and message box within the screen: no larger than the
// screen's room for it, and placed on it. A box sizes itself when it is
// shown, so it is fitted once more after that.
class OnScreen : public QObject {
public:
    explicit OnScreen(QWidget& window) : QObject(&window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched != &window_ && watched->isWidgetType()) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog->isWindow()) {
                Fit(*dialog);
                QTimer::singleShot(0, dialog, [this, d = QPointer<QDialog>(dialog)] {
                    if (d) Fit(*d);
                });
            }
        }
        return false;
    }

private:
    // Within the screen, and over the middle of the game's window, as Qt puts
    // a dialog over its parent.
    void Fit(QWidget& w) const {
        const QRect room = w.screen()->availableGeometry();
        const QMargins frame = w.windowHandle() ? w.windowHandle()->frameMargins() : QMargins();
        const QSize inside = Shrunk(room.size(), frame);
        if (w.width() > inside.width() || w.height() > inside.height()) {
            w.setMinimumSize(w.minimumSize().boundedTo(inside));
            w.resize(w.size().boundedTo(inside));
        }
        const QRect at = w.frameGeometry();
        const QPoint centred = window_.frameGeometry().center() - QPoint(at.width() / 2, at.height() / 2);
        const int x = std::clamp(centred.x(), room.left(), std::max(room.left(), room.right() + 1 - at.width()));
        const int y = std::clamp(centred.y(), room.top(), std::max(room.top(), room.bottom() + 1 - at.height()));
        if (x != at.x() || y != at.y()) w.move(x, y);
    }

    QWidget& window_;
};

// Qt draws each window in an element of its own inside the screen element,
// and listens for presses on those alone: a press beside every window, by
// finger or by mouse, reached nothing, and an open menu stayed open. Such a
// press now closes the open menus, as a press on another window does. And a
// press anywhere on the screen, or the page's focus put on it or on a window
// (Qt puts it on a window's canvas as the window shows), gives the page's
// focus to Qt's text input below, through which Qt hears every key, and which
// names what has the game's focus for screen readers: Qt gives its input the
// focus only when its own focus moves.
EM_JS(void, vusk_close_popups_on_presses_beside, (), {
    var screen = (Module["qtContainerElements"] || [])[0];
    if (!screen) return;
    var giveKeys = function() {
        var input = Module["vuskTextInput"];
        if (input && document.activeElement !== input) input.focus({ preventScroll: true });
    };
    screen.addEventListener("pointerdown", function(event) {
        var pressed = event.composedPath()[0];
        if (!(pressed && pressed.closest && pressed.closest(".qt-window"))) Module["_vusk_close_popups"]();
        giveKeys();
    }, true);
    // At once, and again after the focus has settled: Firefox ignores a move of the
    // focus made while it tells of one.
    screen.addEventListener("focusin", function() {
        giveKeys();
        setTimeout(giveKeys, 0);
    });
    // A key that comes to the screen element itself before the focus has moved on
    // goes on to Qt's input with it.
    var forward = function(event) {
        var input = Module["vuskTextInput"];
        if (!input || event.target !== screen || !event.isTrusted) return;
        event.preventDefault();
        giveKeys();
        vuskAccessibility.handKey(input, event);  // web/runtime/accessibility.js
    };
    screen.addEventListener("keydown", forward);
    screen.addEventListener("keyup", forward);
    if (screen.contains(document.activeElement)) giveKeys();
});

// Qt's elements show the windows' pixels and their title bars, and add to
// each window a button that builds a second, poorer tree of its own for
// screen readers. The game's mirror (accessibility_web.cpp) is what readers
// read: Qt's elements are hidden from them, and its buttons from everyone.
// A title takes the page's light text and a face the page lacks: it is dark,
// in the page's sans serif face.
EM_JS(void, vusk_hide_qt_accessibility, (), {
    var screen = (Module["qtContainerElements"] || [])[0];
    var shadowHost = screen && screen.querySelector("#qt-shadow-container");
    if (!shadowHost || !shadowHost.shadowRoot) return;
    shadowHost.setAttribute("aria-hidden", "true");
    var style = document.createElement("style");
    style.textContent = ".qt-window-a11y-container { display: none !important; }\n" +
                        ".title-bar .window-name { color: #1a1a1a; font-family: sans-serif; }";
    shadowHost.shadowRoot.appendChild(style);
});

// Qt's input for the browser's keyboard: a hidden text field at the top of
// the page's body, which has the page's focus while a widget has Qt's. It is
// named for screen readers (web/runtime/accessibility.js names what it is on
// as its active descendant), and asks for no keyboard of a phone's until a
// text field has the focus: a tap on a button would pop one up.
EM_JS(void, vusk_prepare_text_input, (), {
    var input = Array.prototype.find.call(document.body.children, function(e) {
        return e.tagName === "INPUT" && e.type === "text";
    });
    if (!input) return;
    Module["vuskTextInput"] = input;
    // Qt moves the field to the text cursor: it is kept from widening the page.
    input.style.width = "1px";
    input.style.height = "1px";
    input.setAttribute("aria-label", document.title || "Game");
    input.setAttribute("autocomplete", "off");
    input.setAttribute("autocapitalize", "off");
    input.spellcheck = false;
    input.inputMode = "none";
});

// Qt listens for the page's events through objects it makes with embind
// (QtEventListener), one for each event of each window. A window made while
// the program waits in a dialog (suspended by asyncify: the box that asks
// whether to replace a file) got a promise instead of such an object: with
// asyncify, embind takes any call into the program made while the program is
// suspended for one that suspended it. Firefox and WebKit then reported an
// error at each event for it. Making one suspends nothing, so it is made as
// outside a wait.
EM_JS(void, vusk_make_qt_listeners_outside_waits, (), {
    var Listener = Module["QtEventListener"];
    if (typeof Listener !== "function" || typeof Asyncify !== "object" || Listener.vuskOutsideWaits) return;
    var made = function(handler) {
        var waiting = Asyncify.currData;
        Asyncify.currData = null;
        try {
            return new Listener(handler);
        } finally {
            Asyncify.currData = waiting;
        }
    };
    made.vuskOutsideWaits = true;
    Module["QtEventListener"] = made;
});

// In Chromium Qt hears the cut, copy and paste of the whole page, and takes
// them for the game's: a paste into the page's own fields was lost. It is
// given those that happen in the game. Qt's listeners read the clipboard's
// data without looking, so an event that a script makes, which carries none
// (new ClipboardEvent("paste")), threw in the middle of the program and was
// prevented for nothing: such an event stops before them.
EM_JS(void, vusk_keep_clipboard_to_the_game, (), {
    var inGame = function(event) {
        var screen = (Module["qtContainerElements"] || [])[0];
        var path = event.composedPath ? event.composedPath() : [event.target];
        return path.some(function(n) { return n === screen || n === Module["vuskTextInput"]; });
    };
    ["cut", "copy", "paste"].forEach(function(type) {
        window.addEventListener(type, function(event) {
            if (!event.clipboardData && inGame(event)) event.stopImmediatePropagation();
        }, true);
    });
    ["qtClipboardCutTo", "qtClipboardCopyTo", "qtClipboardPasteTo"].forEach(function(name) {
        var qt = Module[name];
        if (typeof qt !== "function" || qt.vuskGameOnly) return;
        var gameOnly = function(event) {
            if (inGame(event)) return qt.apply(this, arguments);
        };
        gameOnly.vuskGameOnly = true;
        Module[name] = gameOnly;
    });
});

EM_JS(void, vusk_text_input_wanted, (int wanted), {
    var input = Module["vuskTextInput"];
    if (input) input.inputMode = wanted ? "text" : "none";
});

bool AcceptsText(QObject* object) {
    if (!object) return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(object, &query);
    return query.value(Qt::ImEnabled).toBool();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void vusk_close_popups() {
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close()) break;
    }
}

namespace vusk {

void FitWindowToScreen(QWidget& window) {
    // Only where the player's pointer is a finger: a desktop keeps the
    // designed size, where every pixel of the window is drawn as designed.
    if (!vusk_pointer_is_coarse()) return;
    QScreen* screen = QGuiApplication::primaryScreen();
    const qreal factor = FitFactor(DesignedSize(window), PlatformFrame(window), screen->geometry().size());
    if (factor < 1) {
        QHighDpiScaling::setScreenFactor(screen, factor);
        // Qt keeps the shown window's size on the page, which is larger in the
        // new logical pixels, once it has taken the new factor in: then the
        // window is given its designed size again, in the middle of the screen.
        QTimer::singleShot(0, &window, [&window] {
            window.resize(DesignedSize(window));
            const QRect room = window.screen()->availableGeometry();
            window.move(window.pos() + room.center() - window.frameGeometry().center());
        });
    }
}

void KeepWindowsOnScreen(QWidget& window) {
    qApp->installEventFilter(new OnScreen(window));
}

void MakeQtListenersOutsideWaits() {
    vusk_make_qt_listeners_outside_waits();
    vusk_keep_clipboard_to_the_game();
}

void PrepareInput() {
    vusk_hide_qt_accessibility();
    vusk_prepare_text_input();
    vusk_close_popups_on_presses_beside();
    // Qt focuses its input before it tells who has the focus now: the field
    // is told at once after, in the same turn of the page's events.
    QObject::connect(qApp, &QGuiApplication::focusObjectChanged, qApp,
                     [](QObject* object) { vusk_text_input_wanted(AcceptsText(object)); });
    vusk_text_input_wanted(AcceptsText(QGuiApplication::focusObject()));
}

}  // namespace vusk
