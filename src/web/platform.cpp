// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program in a web page (Emscripten). Its files live in the page's
// memory and are gone with it. The save files are kept in the browser's
// IndexedDB storage by the page's save store (web/page/save-store.js), one
// record a file; the save folder in memory is a copy of it, which the dialogs
// list and the game reads and writes, brought up to storage before each of
// those and handed to it one file at a time (web/runtime/save-folder.js).
// Other pages of the game open at the same time do the same, so none undoes
// another's saves. The page around the
// game (web/page/index.html) is told, through globalThis.vuskPage, when the game
// is ready, when it changed a save file and when the game is over.
#include "window/platform.h"
#include "web/accessibility.h"
#include "web/screen.h"

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <optional>

// The page's side of the platform: web/runtime/library.js.
extern "C" {
// Sets up the store and the copy of the save folder at `folderUtf8`
// (web/runtime/save-folder.js).
void vusk_define_save_folder(const char* folderUtf8);
// Each waits for storage's answer, suspending the program (the store gives up
// on an answer that does not come), and says what went wrong in the console:
// 1 when storage answered.
int vusk_refresh_save_folder();
int vusk_refresh_save_file(const char* nameUtf8);
int vusk_store_save_file(const char* nameUtf8, const char* bytes, int size);
int vusk_unstore_save_file(const char* nameUtf8);
// The page told that the game is ready, and whether storage answered; and
// that the game is over.
void vusk_host_ready(int storageAnswered);
void vusk_game_ended();
}

namespace {

// While the game waits for storage's answer, the program is suspended back to
// the browser, which hands it the player's input all the same, each event in a
// call of its own. An event that opened a box then (a key on a Purchase button
// with too little vusk, say) would suspend the program a second time over the
// first, and the page would hang. So input that comes while storage is being
// waited for is dropped: a wait is a few milliseconds, or a few hundred on a
// slow disk.
bool& WaitingForStorage() {
    static bool waiting = false;
    return waiting;
}

class NoInputWhileWaiting : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!WaitingForStorage()) return false;
        switch (event->type()) {
            case QEvent::ShortcutOverride:
                event->accept();  // no shortcut either
                return true;
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::ContextMenu: return true;
            default: return false;
        }
    }
};

// Calls one of the waits above with input held off.
template <typename Wait>
int WaitForStorage(Wait wait) {
    const bool outer = !WaitingForStorage();
    WaitingForStorage() = true;
    const int answered = wait();
    if (outer) WaitingForStorage() = false;
    return answered;
}

QString& SaveFolder() {
    static QString folder;
    return folder;
}

// The name of the file at `path` within the save folder, where storage keeps
// it; nothing for a file elsewhere, which lives in memory alone.
std::optional<QByteArray> NameInSaveFolder(const QString& path) {
    const QString name = QDir(SaveFolder()).relativeFilePath(QFileInfo(path).absoluteFilePath());
    if (name.isEmpty() || name == u"." || name == u".." || name.startsWith(QStringLiteral("../")) ||
        QDir::isAbsolutePath(name))
        return std::nullopt;
    return name.toUtf8();
}

// Qt for WebAssembly 6.4 left no window active when a message box or a file
// dialog closed, and then the keyboard reached nothing until the player
// clicked the window. Qt 6.8.2 gave the keyboard back to the game's window
// without this, in Chromium, Firefox and WebKit, when the box or the dialog
// was closed by the keyboard; other ways of closing one were not tried
// without it. So when any other window hides, the game's window is made
// active again, unless another modal window has taken over by then.
class Reactivator : public QObject {
public:
    explicit Reactivator(QWidget& window) : QObject(&window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched != &window_ && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            QTimer::singleShot(0, &window_, [w = &window_] {
                if (w->isVisible() && !QApplication::activeModalWidget()) w->activateWindow();
            });
        }
        return false;
    }

private:
    QWidget& window_;
};

// Qt for WebAssembly activates a window as it is being shown, before its
// controls are visible, and then gives the focus to the control after the one
// that was to have it, which is not visible yet: New game's neighbour on the
// start screen, a file dialog's file type box instead of its name field. That
// control is given the focus back once the window shows. In a dialog it is
// then told of it as QDialog tells its focus widget when it shows, by a focus
// event for the Tab reason, whereupon a text field selects its text: the Save
// dialog's proposed name is selected, as on the desktop, and a name typed at
// once replaces it.
class FocusAsMeant : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow()) return false;
        if (event->type() == QEvent::WindowActivate) {
            QWidget* focus = w->focusWidget();
            if (focus && !focus->isVisible()) meant_.insert(w, focus);
        } else if (event->type() == QEvent::Show) {
            const QPointer<QWidget> focus = meant_.take(w);
            if (focus && w->focusWidget() != focus && focus->isVisible() && focus->isEnabled()) {
                focus->setFocus(Qt::ActiveWindowFocusReason);
                if (qobject_cast<QDialog*>(w)) {
                    QFocusEvent shown(QEvent::FocusIn, Qt::TabFocusReason);
                    QCoreApplication::sendEvent(focus, &shown);
                }
            }
        } else if (event->type() == QEvent::Destroy) {
            meant_.remove(w);
        }
        return false;
    }

private:
    QHash<QWidget*, QPointer<QWidget>> meant_;
};

// A context menu runs a loop of its own, which cannot wait over a dialog's
// (DialogsCanNest): the right button opens none.
class NoContextMenus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ContextMenu; }
};

}  // namespace

namespace vusk {

void PreparePlatform() {
    // The browser has no fonts for the program to use, and the Qt built for it
    // (web/package.sh) none of its own: the window is measured in
    // Liberation Sans, carried in the program's resources under the name of
    // the cut-down copy, Vusk Sans, and the message boxes and file dialogs take
    // it too.
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/VuskSans-Regular.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/VuskSans-Bold.ttf"));
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Vusk Sans")});
    QApplication::setFont(font);

    SaveFolder() = QDir::homePath() + QStringLiteral("/Saved games");
    vusk_define_save_folder(SaveFolder().toUtf8().constData());
    qApp->installEventFilter(new NoInputWhileWaiting(qApp));
    qApp->installEventFilter(new FocusAsMeant(qApp));
    MakeQtListenersOutsideWaits();
    // The page outlives the game: once its window has closed, the program stays,
    // idle, with Qt's elements and listeners on the page, rather than taking Qt
    // down under a page that goes on hearing events.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    vusk_host_ready(WaitForStorage(vusk_refresh_save_folder));
    // The Save and Load dialogs open in the working folder.
    QDir::setCurrent(SaveFolder());
}

void ShowMainWindow(QWidget& window) {
    // Qt for WebAssembly shows a main window full screen, over the whole
    // screen element, and a new window in its top left corner. The window
    // keeps its designed size (scaled down to fit a phone's screen once its
    // frame is known: web/screen.h), with a title bar, and goes to the middle,
    // and back there whenever the screen changes size with the browser's window.
    window.showNormal();
    FitWindowToScreen(window);
    auto centre = [&window] {
        const QRect screen = window.screen()->availableGeometry();
        const QRect frame = window.frameGeometry();
        window.move(window.pos() + screen.center() - frame.center());
    };
    centre();
    QObject::connect(window.screen(), &QScreen::availableGeometryChanged, &window, centre);
    qApp->installEventFilter(new Reactivator(window));
    qApp->installEventFilter(new NoContextMenus(&window));
    KeepWindowsOnScreen(window);
    PrepareInput();
    OfferAccessibility();
}

void RefreshSaveFolder() { WaitForStorage(vusk_refresh_save_folder); }

void RefreshSaveFile(const QString& path) {
    if (const auto name = NameInSaveFolder(path))
        WaitForStorage([&] { return vusk_refresh_save_file(name->constData()); });
}

bool StoreSaveFile(const QString& path, const std::string& bytes) {
    const auto name = NameInSaveFolder(path);
    return !name || WaitForStorage([&] {
                        return vusk_store_save_file(name->constData(), bytes.data(), static_cast<int>(bytes.size()));
                    }) != 0;
}

bool UnstoreSaveFile(const QString& path) {
    const auto name = NameInSaveFolder(path);
    return !name || WaitForStorage([&] { return vusk_unstore_save_file(name->constData()); }) != 0;
}

void GameEnded() { vusk_game_ended(); }

bool DialogsCanNest() { return false; }

}  // namespace vusk
