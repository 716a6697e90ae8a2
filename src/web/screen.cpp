// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's window on the page's screen element (Emscripten). Qt for
// WebAssembly makes the element its screen, in CSS pixels; a phone's is narrower
// than the window with its frame. There Qt's own high-DPI scaling draws
// everything smaller by one factor per screen: every caption keeps its box,
// since the text is laid out in the same logical pixels, and a touch is
// mapped back through the same factor.
#include "web/screen.h"

#include <QtGui/private/qhighdpiscaling_p.h>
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

#include <emscripten.h>

#include <algorithm>

// The page's side of these, in web/runtime/library.js, which says what each does
// there.
extern "C" {
// Whether the page's primary pointer is a finger: 1 or 0.
int vusk_pointer_is_coarse();
// A press beside every window closes the open menus (vusk_close_popups below),
// and a press or a focus on the screen gives the keys to Qt's text input.
void vusk_close_popups_on_presses_beside();
// Qt's elements, and the screen-reader button it adds to each window, hidden
// from readers, which read the game's mirror (accessibility.cpp).
void vusk_hide_qt_accessibility();
// Qt's text input named, and made to ask a phone for no keyboard.
void vusk_prepare_text_input();
// Whether the control with the game's focus takes text (1 or 0), so that a
// phone's keyboard comes up for it.
void vusk_text_input_wanted(int wanted);
// Qt's listeners for the page's events made whole while a dialog waits.
void vusk_make_qt_listeners_outside_waits();
// Qt given the cut, copy and paste of the game alone.
void vusk_keep_clipboard_to_the_game();
}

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

bool AcceptsText(QObject* object) {
    if (!object) return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(object, &query);
    return query.value(Qt::ImEnabled).toBool();
}

}  // namespace

// The page's call when a press lands beside every window: the open menus close,
// as a press on another window closes them.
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

void KeepWindowsOnScreen(QWidget& window) { qApp->installEventFilter(new OnScreen(window)); }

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
