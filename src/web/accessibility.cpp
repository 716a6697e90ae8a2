// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's accessibility in a web page (Emscripten). Qt for WebAssembly
// builds a tree of its own for readers only once a player presses a button it
// adds to every window, and that tree knows a few roles and no descriptions,
// states or changes of text: it is hidden (screen.cpp). Qt's accessible
// interfaces answer all the same, so this mirror reads them
// (roles, names, descriptions, values, states, children and actions) from the
// visible windows down, with where each is drawn, and hands the page the tree
// as JSON; the page builds elements with ARIA roles from it, transparent, in an
// element of the page laid over the game (web/runtime/accessibility.js), where
// a screen reader finds them, each where its control is drawn, and sends back
// what the reader did: an action, a focus, a text, a choice.
//
// Whatever a widget's interface says is mirrored: no control of the game is
// named here, and a control added later appears as it is. The tree is read
// again when a window shows, hides, moves or changes size, a control is
// enabled or disabled, the focus or the active window moves, a menu's items
// change, and after the player's keys and clicks; texts that change on their
// own (the counter at every tick) are read at a slow pace, so the tick never
// rebuilds anything.
// None of this runs before the program's second part has arrived: the page
// starts it then, and the start screen's first part carries none of it.
#include "web/accessibility.h"

#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <emscripten.h>

#include <cstdio>
#include <string>

// The page's side of the mirror, in web/runtime/library.js.
extern "C" {
// Hands the page the tree of the visible windows, as JSON.
void vusk_accessibility_update(const char* json);
// Tells the page that the mirror can be started (vusk_accessibility_start).
void vusk_accessibility_offer();
}

namespace {

// Deeper than any window nests its controls; a guard against a cycle.
constexpr int kDeepest = 40;
// How often texts that change without a structural change are read again,
// and how long after a change the tree is read a second time, for what
// follows it through the event loop (a file list filling, a button's click
// that lands after its animation).
constexpr int kSlowMs = 2500;
constexpr int kSettleMs = 300;

void AppendJsonString(std::string& out, const QString& text) {
    out += '"';
    for (const char c : text.toStdString()) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void AppendField(std::string& out, const char* key, const QString& text) {
    if (text.isEmpty()) return;
    out += ",\"";
    out += key;
    out += "\":";
    AppendJsonString(out, text);
}

// A node's states as letters, which the page reads (accessibility.js).
QString StateLetters(const QAccessible::State& s, QAccessibleInterface* iface) {
    QString letters;
    if (s.disabled) letters += u'd';
    if (s.focusable) letters += u'f';
    if (s.focused) letters += u'F';
    if (s.checkable) letters += u'c';
    if (s.checked) letters += u'C';
    if (s.selected) letters += u's';
    if (s.expanded) letters += u'e';
    if (s.hasPopup) letters += u'p';
    if (s.readOnly) letters += u'r';
    if (s.passwordEdit) letters += u'w';
    if (s.multiSelectable) letters += u'M';
    if (s.multiLine) letters += u'L';
    if (s.defaultButton) letters += u'D';
    if (auto* w = qobject_cast<QWidget*>(iface->object()); w && w->isWindow() && w->isModal()) letters += u'm';
    return letters;
}

// Where a node is drawn, `logical` in Qt's logical screen coordinates: as
// "g":[left,top,width,height] in CSS pixels of the page's screen element, which
// Qt for WebAssembly makes its screen (scaled down on a phone: screen.h). The
// page puts the node's element there, so that a reader that explores the
// screen by touch finds each control under the finger. Nothing for a node
// drawn nowhere.
void AppendPlace(std::string& out, const QRect& logical, QAccessibleInterface* iface) {
    const QWindow* window = iface->window();
    const QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
    if (logical.isEmpty() || !screen) return;
    const qreal factor = QHighDpiScaling::factor(screen);
    const QPointF at = QHighDpi::toNativeGlobalPosition(QPointF(logical.topLeft()), screen) -
                       QPointF(screen->handle()->geometry().topLeft());
    out += ",\"g\":[" + std::to_string(qRound(at.x())) + ',' + std::to_string(qRound(at.y())) + ',' +
           std::to_string(qRound(logical.width() * factor)) + ',' + std::to_string(qRound(logical.height() * factor)) +
           ']';
}

bool IsTable(QAccessibleInterface* iface) {
    return iface->tableInterface() && (iface->role() == QAccessible::Table || iface->role() == QAccessible::Tree ||
                                       iface->role() == QAccessible::List);
}

class Mirror : public QObject {
public:
    Mirror() : QObject(qApp) {
        soon_.setSingleShot(true);
        soon_.setInterval(0);
        connect(&soon_, &QTimer::timeout, this, &Mirror::Publish);
        settle_.setSingleShot(true);
        settle_.setInterval(kSettleMs);
        connect(&settle_, &QTimer::timeout, this, &Mirror::Publish);
        slow_.setInterval(kSlowMs);
        connect(&slow_, &QTimer::timeout, this, &Mirror::Publish);
        slow_.start();
        qApp->installEventFilter(this);
    }

    // Soon, and once more when what it started has settled.
    void Schedule() {
        if (!soon_.isActive()) soon_.start();
        settle_.start();
    }

    void Publish();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::EnabledChange:
            case QEvent::WindowActivate:
            case QEvent::WindowDeactivate:
            case QEvent::WindowTitleChange:
            case QEvent::FocusIn:
            case QEvent::ActionChanged:
            case QEvent::ActionAdded:
            case QEvent::ActionRemoved:
            case QEvent::KeyRelease:
            case QEvent::MouseButtonRelease:
            case QEvent::TouchEnd:
                if (watched->isWidgetType()) Schedule();
                break;
            // A window moved or resized moves the places of its controls (the
            // browser's window resized, a phone's scale set at the start).
            case QEvent::Move:
            case QEvent::Resize:
                if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) Schedule();
                break;
            default: break;
        }
        return false;
    }

private:
    void AppendNode(std::string& out, QAccessibleInterface* iface, int depth);
    void AppendRows(std::string& out, QAccessibleInterface* table, const QString& key);

    QTimer soon_, settle_, slow_;
    QString focus_;
};

QString KeyOf(QAccessibleInterface* iface) { return QString::number(QAccessible::uniqueId(iface)); }

void Mirror::AppendNode(std::string& out, QAccessibleInterface* iface, int depth) {
    const QAccessible::State state = iface->state();
    const QAccessible::Role role = iface->role();
    const QString key = KeyOf(iface);
    const bool table = IsTable(iface);
    out += "{\"i\":\"" + key.toStdString() + "\",\"r\":" + std::to_string(table ? QAccessible::List : role);
    QList<QAccessibleInterface*> children;
    QString popup;
    bool hasPopup = false;
    if (!table && role != QAccessible::ComboBox && depth < kDeepest) {
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface* child = iface->child(i);
            if (!child || !child->isValid() || child->role() == QAccessible::ScrollBar) continue;
            // A menu's popup is a window of its own, mirrored as one when it
            // shows; the item it opens from says which.
            if (child->role() == QAccessible::PopupMenu) {
                hasPopup = true;
                if (!child->state().invisible) popup = KeyOf(child);
                continue;
            }
            if (!child->state().invisible) children << child;
        }
    }
    AppendField(out, "n", iface->text(QAccessible::Name));
    AppendField(out, "d", iface->text(QAccessible::Description));
    AppendField(out, "v", iface->text(QAccessible::Value));
    AppendField(out, "a", iface->text(QAccessible::Accelerator));
    AppendField(out, "s", StateLetters(state, iface) + (hasPopup && !state.hasPopup ? QStringLiteral("p") : QString()));
    AppendField(out, "o", popup);
    AppendPlace(out, iface->rect(), iface);
    if (state.focused && !table) focus_ = key;
    out += ",\"k\":[";
    if (table) AppendRows(out, iface, key);
    for (qsizetype i = 0; i < children.size(); ++i) {
        if (i > 0) out += ',';
        AppendNode(out, children[i], depth + 1);
    }
    out += "]}";
}

// An item view's rows, as the options of a list: each named by its first
// column and known by the view's key and its row, since Qt's cells are made
// anew whenever the view's items change.
void Mirror::AppendRows(std::string& out, QAccessibleInterface* table, const QString& key) {
    QAccessibleTableInterface* rows = table->tableInterface();
    // Qt drops its cached cells when the model changes only while accessibility
    // is active, which it never is here: dropped before each reading instead.
    QAccessibleTableModelChangeEvent reset(table->object(), QAccessibleTableModelChangeEvent::ModelReset);
    rows->modelChange(&reset);
    // A row scrolled out of the view is drawn nowhere, not over what lies
    // beside the view.
    const QRect view = table->rect();
    bool first = true;
    for (int row = 0; row < rows->rowCount(); ++row) {
        QAccessibleInterface* cell = rows->cellAt(row, 0);
        if (!cell) continue;
        const QAccessible::State state = cell->state();
        const QString rowKey = key + u':' + QString::number(row);
        if (!first) out += ',';
        first = false;
        out += "{\"i\":\"" + rowKey.toStdString() + "\",\"r\":" + std::to_string(QAccessible::ListItem);
        AppendField(out, "n", cell->text(QAccessible::Name));
        AppendField(out, "s", StateLetters(state, cell));
        AppendPlace(out, cell->rect().intersected(view), cell);
        out += ",\"k\":[]}";
        if (state.focused) focus_ = rowKey;
    }
    if (focus_.isEmpty() && table->state().focused) focus_ = key;
}

void Mirror::Publish() {
    soon_.stop();
    // The windows under a modal one are out of reach, and said so; menus last,
    // above what they opened from.
    QWidget* modal = QApplication::activeModalWidget();
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip) windows << w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::Popup) windows << w;
    focus_.clear();
    std::string json = "{\"w\":[";
    bool first = true;
    for (QWidget* w : windows) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        if (!iface || !iface->isValid()) continue;
        if (!first) json += ',';
        first = false;
        const size_t at = json.size();
        AppendNode(json, iface, 0);
        if (modal && w != modal && w->windowType() != Qt::Popup) json.insert(at + 1, "\"b\":1,");
    }
    json += "]";
    // The focus as Qt has it: the active item of an open menu, else the focused
    // control (a list's focused row) of the active window.
    AppendField(json, "f", focus_);
    json += "}";
    vusk_accessibility_update(json.c_str());
}

Mirror* TheMirror = nullptr;

// The node a key names (accessibility.js has it from the JSON), and for an
// item view's row, the row.
QAccessibleInterface* NodeOf(const char* keyUtf8, int* row) {
    const QString key = QString::fromUtf8(keyUtf8);
    const qsizetype colon = key.indexOf(u':');
    *row = colon < 0 ? -1 : key.mid(colon + 1).toInt();
    const auto id = (colon < 0 ? key : key.left(colon)).toUInt();
    QAccessibleInterface* iface = QAccessible::accessibleInterface(id);
    return iface && iface->isValid() ? iface : nullptr;
}

// Nothing under a modal window is reached, as the player's mouse could not.
bool Reachable(QAccessibleInterface* iface) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return true;
    for (QAccessibleInterface* at = iface; at; at = at->parent()) {
        auto* w = qobject_cast<QWidget*>(at->object());
        if (w) return w->window() == modal || w->window()->windowType() == Qt::Popup;
    }
    return false;
}

enum What { kDefaultAction = 0, kFocus = 1 };

void ChooseRow(QAccessibleInterface* table, int row) {
    QAccessibleTableInterface* rows = table->tableInterface();
    if (!rows || row < 0 || row >= rows->rowCount()) return;
    for (int selected : rows->selectedRows())
        if (selected != row) rows->unselectRow(selected);
    rows->selectRow(row);
    // The view's current item follows, so that its keys go on from there.
    if (auto* view = qobject_cast<QAbstractItemView*>(table->object()); view && view->selectionModel()) {
        const QModelIndexList chosen = view->selectionModel()->selectedRows();
        if (!chosen.isEmpty()) view->selectionModel()->setCurrentIndex(chosen.first(), QItemSelectionModel::NoUpdate);
    }
}

void Act(QAccessibleInterface* iface, int row, int what) {
    if (!Reachable(iface)) return;
    auto* widget = qobject_cast<QWidget*>(iface->object());
    if (row >= 0) {
        ChooseRow(iface, row);
        if (what == kFocus && widget) widget->setFocus(Qt::OtherFocusReason);
        return;
    }
    QAccessibleActionInterface* actions = iface->actionInterface();
    const QStringList names = actions ? actions->actionNames() : QStringList();
    if (what == kFocus) {
        if (!iface->state().focusable) return;
        if (names.contains(QAccessibleActionInterface::setFocusAction()))
            actions->doAction(QAccessibleActionInterface::setFocusAction());
        else if (widget)
            widget->setFocus(Qt::OtherFocusReason);
        if (widget && widget->window() != QApplication::activeWindow()) widget->window()->activateWindow();
        return;
    }
    if (names.isEmpty()) return;
    // An item chosen from an open menu closes the menus first, as a click on
    // it does, so that what it opens is not left under them.
    QAccessibleInterface* parent = iface->parent();
    if (names.first() == QAccessibleActionInterface::pressAction() && parent &&
        parent->role() == QAccessible::PopupMenu) {
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
    actions->doAction(names.first());
}

// What the page's calls do, run from the event loop like any input, so that a
// message box an action opens waits as it does after a click.
template <typename F>
void Later(F f) {
    QMetaObject::invokeMethod(
        qApp,
        [f] {
            f();
            if (TheMirror) TheMirror->Schedule();
        },
        Qt::QueuedConnection);
}

}  // namespace

// Plain exports, not embind's: a call from the page that comes while the game
// waits in a dialog (suspended by asyncify) gets its answer at once, where
// embind would hand it a promise of the game's resumption.
extern "C" {
EMSCRIPTEN_KEEPALIVE void vusk_accessibility_start() {
    if (TheMirror) return;
    TheMirror = new Mirror;
    TheMirror->Publish();
}

// Read again now: what a screen reader is about to say (a control it moved to)
// is as the game shows it.
EMSCRIPTEN_KEEPALIVE void vusk_accessibility_refresh() {
    if (TheMirror) TheMirror->Publish();
}

EMSCRIPTEN_KEEPALIVE void vusk_accessibility_act(const char* key, int what) {
    int row = -1;
    if (!NodeOf(key, &row)) return;
    Later([k = QByteArray(key), what] {
        int r = -1;
        if (QAccessibleInterface* iface = NodeOf(k.constData(), &r)) Act(iface, r, what);
    });
}

EMSCRIPTEN_KEEPALIVE void vusk_accessibility_set_text(const char* key, const char* textUtf8) {
    Later([k = QByteArray(key), text = QString::fromUtf8(textUtf8)] {
        int row = -1;
        QAccessibleInterface* iface = NodeOf(k.constData(), &row);
        if (!iface || row >= 0 || !Reachable(iface) || iface->state().readOnly) return;
        if (iface->role() == QAccessible::EditableText) iface->setText(QAccessible::Value, text);
    });
}
}

namespace vusk {

void OfferAccessibility() { vusk_accessibility_offer(); }

}  // namespace vusk
