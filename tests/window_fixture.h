// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A window under test: a fake clock the test moves by hand, a script that
// records and answers every message box, and a file dialog that records what
// it proposed and picks what the test lined up. The test acts on the window
// as a player does, through its controls, menus and timers, found by their
// object names.
#pragma once

#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "window/mainwindow.h"

struct Box {
    QMessageBox::Icon icon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
};

// The producers' names in the window's object names.
inline QString ProducerKey(vusk::Producer producer) {
    static const char* const keys[] = {"cob", "field", "maze", "harvester", "ufo"};
    return QLatin1String(keys[vusk::IndexOf(producer)]);
}

struct WindowFixture {
    using Mode = vusk::SaveLoadDialog::Mode;
    using Producer = vusk::Producer;

    std::unique_ptr<vusk::MainWindow> w;
    double now = 1000;  // seconds on the fake clock
    std::vector<Box> boxes;
    std::deque<QMessageBox::StandardButton> answers;  // the next answers to give; OK when empty
    std::deque<QString> choices;                      // the next files the player picks; cancel when empty or ""
    std::vector<Mode> modes;                          // the dialogs shown
    QStringList proposed;                             // the names they proposed
    // The folders the first dialog chooses from, none of them on disk, so
    // that the first proposal is in kStart; nothing leaves the window's own.
    static inline const QString kStart = QStringLiteral("/vusk-test/start");
    std::optional<vusk::SaveFolders> folders =
        vusk::SaveFolders{kStart, QStringLiteral("/vusk-test/install"), QStringLiteral("/vusk-test/documents"),
                          QStringLiteral("/vusk-test/home"), [](const QString&) { return true; }};

    void create() {
        boxes.clear();
        answers.clear();
        choices.clear();
        modes.clear();
        proposed.clear();
        now = 1000;
        w = std::make_unique<vusk::MainWindow>();
        w->setClock([this] { return now; });
        w->setMessageBoxHandler([this](const vusk::MessageBoxRequest& r) {
            boxes.push_back({r.icon, r.title, r.text, r.buttons, r.defaultButton});
            if (answers.empty()) return QMessageBox::Ok;
            const QMessageBox::StandardButton a = answers.front();
            answers.pop_front();
            return a;
        });
        if (folders) w->setSaveFolders(*folders);
        w->setFileChooser([this](Mode mode, const QString& name) -> std::optional<QString> {
            modes.push_back(mode);
            proposed << name;
            if (choices.empty()) return std::nullopt;
            const QString choice = choices.front();
            choices.pop_front();
            if (choice.isEmpty()) return std::nullopt;
            return choice;
        });
        timer("productionTimer")->stop();  // the test ticks by hand
    }

    // ---- What the player sees and uses, by object name ----

    template <typename T>
    T* find(const QString& name) const {
        T* child = w->findChild<T*>(name);
        if (!child) qFatal("the window has no %s named %s", T::staticMetaObject.className(), qPrintable(name));
        return child;
    }
    QLabel* label(const QString& name) const { return find<QLabel>(name); }
    QString text(const QString& name) const { return label(name)->text(); }
    QPushButton* button(const QString& name) const { return find<QPushButton>(name); }
    QAction* action(const QString& name) const { return find<QAction>(name); }
    QMenu* menu(const QString& name) const { return find<QMenu>(name); }
    QTimer* timer(const QString& name) const { return find<QTimer>(name); }
    QWidget* widget(const QString& name) const { return find<QWidget>(name); }

    // A producer's row: its "Name", "Price", "Rate", "Count" label or its
    // "Purchase" button, and its item of the Purchase menu.
    QString rowName(Producer p, const char* part) const { return ProducerKey(p) + QLatin1String(part); }
    QLabel* price(Producer p) const { return label(rowName(p, "Price")); }
    QLabel* count(Producer p) const { return label(rowName(p, "Count")); }
    QPushButton* purchase(Producer p) const { return button(rowName(p, "Purchase")); }
    QAction* buyItem(Producer p) const {
        QString key = ProducerKey(p);
        key[0] = key[0].toUpper();
        return action(QStringLiteral("buy") + key + QStringLiteral("Action"));
    }

    // ---- What the player does ----

    // New game on the start screen.
    void newGame() { button(QStringLiteral("newGameButton"))->click(); }
    // Buys from the Purchase menu, which works behind the start screen too.
    void buy(Producer p) { buyItem(p)->trigger(); }
    void save() { action(QStringLiteral("saveAction"))->trigger(); }
    void load() { action(QStringLiteral("loadAction"))->trigger(); }
    // Loads `file` through File, Load; true when it was loaded (no box came).
    bool loadFrom(const QString& file) {
        const size_t before = boxes.size();
        choices.push_back(file);
        load();
        return boxes.size() == before && choices.empty();
    }
    bool startScreenShown() const { return !widget(QStringLiteral("startScreen"))->isHidden(); }
    bool endingShown() const { return !widget(QStringLiteral("ending"))->isHidden(); }

    // ---- The game itself ----

    const vusk::GameState& state() const { return w->game(); }
    // Changes the game and brings every label that shows it in line.
    void setState(const std::function<void(vusk::GameState&)>& change) {
        vusk::GameState game = w->game();
        change(game);
        w->setGame(game);
    }

    // One event of a timer, as if it had run out.
    void fire(const QString& timerName) { QVERIFY(QMetaObject::invokeMethod(timer(timerName), "timeout")); }
    void tick() { fire(QStringLiteral("productionTimer")); }

    // Moves the fake clock on in ticks of `step` seconds.
    void run(double seconds, double step) {
        for (double t = 0; t < seconds - 1e-9; t += step) {
            now += step;
            tick();
        }
    }
};
