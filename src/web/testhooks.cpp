// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where each control of the game is drawn on the page, for the browser tests
// (tests/web/), which press and tap them as a player does: by what the
// control says, not by coordinates written into a test. Only where the
// page's address asks for it (?testhooks).
#include "web/testhooks.h"

#include "window/accesskey.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <emscripten.h>

#include <string>

// The page's view of the answers below (web/runtime/library.js).
extern "C" void vusk_expose_test_hooks();

namespace {

using vusk::WithoutAccessKey;

// Where `logical`, a rectangle in Qt's logical screen coordinates, is drawn on
// the page, in CSS pixels of the page's screen element.
QRectF OnCanvas(const QRect& logical, const QScreen* screen) {
    const qreal factor = QHighDpiScaling::factor(screen);
    const QPointF origin = QHighDpi::toNativeGlobalPosition(QPointF(logical.topLeft()), screen);
    return QRectF(origin, QSizeF(logical.size()) * factor);
}

QString Quoted(QString text) {
    text.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\"")).replace(u'\n', QStringLiteral("\\n"));
    return u'"' + text + u'"';
}

// What a control says: a label's or a button's text.
QString TextOf(const QWidget& w) {
    if (auto* label = qobject_cast<const QLabel*>(&w)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(&w)) return WithoutAccessKey(button->text());
    return {};
}

std::string RectJson(const QRect& logical, const QWidget& in, const char* kind, const QString& text = {}) {
    const QRectF r = OnCanvas(logical, in.screen());
    return QStringLiteral(R"({"x":%1,"y":%2,"width":%3,"height":%4,"kind":"%5","window":%6,"text":%7})")
        .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
        .arg(QString::fromLatin1(kind), Quoted(in.window()->windowTitle()), Quoted(text))
        .toStdString();
}

QRect GlobalRect(const QWidget& widget, const QRect& local) {
    return QRect(widget.mapToGlobal(local.topLeft()), local.size());
}

// The visible windows, the one on top first: an open menu, a modal dialog,
// then the others.
QList<QWidget*> WindowsTopFirst() {
    QList<QWidget*> windows;
    if (QWidget* popup = QApplication::activePopupWidget()) windows << popup;
    if (QWidget* modal = QApplication::activeModalWidget()) windows << modal;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !windows.contains(w)) windows << w;
    return windows;
}

// A control by its object name, or by what it says: a button's caption, a
// menu title or item, an entry of a list, a label's text; "menu:TITLE" is a
// menu bar's title alone, where a button says the same. JSON of where it is
// drawn, or "null".
std::string FindControl(const std::string& what) {
    QString wanted = QString::fromStdString(what);
    const bool menuOnly = wanted.startsWith(QStringLiteral("menu:"));
    if (menuOnly) wanted.remove(0, 5);
    for (QWidget* window : WindowsTopFirst()) {
        QList<QWidget*> widgets{window};
        widgets += window->findChildren<QWidget*>();
        for (QWidget* w : widgets) {
            if (!w->isVisible()) continue;
            if (menuOnly && !qobject_cast<QMenuBar*>(w)) continue;
            if (w->objectName() == wanted) return RectJson(GlobalRect(*w, w->rect()), *w, "widget", TextOf(*w));
            if (auto* button = qobject_cast<QAbstractButton*>(w); button && WithoutAccessKey(button->text()) == wanted)
                return RectJson(GlobalRect(*w, w->rect()), *w, "button");
            if (auto* label = qobject_cast<QLabel*>(w); label && label->text() == wanted)
                return RectJson(GlobalRect(*w, w->rect()), *w, "label");
            if (auto* bar = qobject_cast<QMenuBar*>(w)) {
                for (QAction* a : bar->actions())
                    if (a->isVisible() && WithoutAccessKey(a->text()) == wanted)
                        return RectJson(GlobalRect(*w, bar->actionGeometry(a)), *w, "menu");
            }
            if (auto* menu = qobject_cast<QMenu*>(w)) {
                for (QAction* a : menu->actions())
                    if (a->isVisible() && WithoutAccessKey(a->text()) == wanted)
                        return RectJson(GlobalRect(*w, menu->actionGeometry(a)), *w, "item");
            }
            if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
                const QModelIndex root = view->rootIndex();
                for (int row = 0; row < view->model()->rowCount(root); ++row) {
                    const QModelIndex index = view->model()->index(row, 0, root);
                    if (index.data().toString() != wanted) continue;
                    const QRect item = view->visualRect(index);
                    if (item.isEmpty()) continue;
                    return RectJson(GlobalRect(*view->viewport(), item), *w, "entry");
                }
            }
        }
    }
    return "null";
}

// The visible windows with their frames, the one on top first.
std::string ListWindows() {
    std::string json = "[";
    for (QWidget* window : WindowsTopFirst()) {
        if (json.size() > 1) json += ",";
        json += RectJson(window->frameGeometry(), *window, window->metaObject()->className());
    }
    return json + "]";
}

double ScaleFactor() { return QHighDpiScaling::factor(QGuiApplication::primaryScreen()); }

// Plain exports, not embind's: a call from the page that comes while the
// game waits in a dialog (suspended by asyncify) gets its answer at once,
// where embind would hand it a promise of the game's resumption.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* vusk_find_control(const char* what) {
    static std::string answer;
    answer = FindControl(what);
    return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* vusk_list_windows() {
    static std::string answer;
    answer = ListWindows();
    return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE double vusk_scale_factor() { return ScaleFactor(); }
}

}  // namespace

namespace vusk {

void ExposeTestHooks() { vusk_expose_test_hooks(); }

}  // namespace vusk
