// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one window of Vusk sandwich: the game with its producer rows, the start
// screen over it, the ending over both, the menus and the two timers. The
// rules live in game/, savefile/ and ending/; the window calls them and shows
// what they say.
#pragma once

#include <QMainWindow>

#include <array>

#include "ending/ending.h"
#include "game/game.h"
#include "window/clock.h"
#include "window/dialogs.h"

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace vusk {

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // What tests and tools need beyond what a player does: a clock, message
    // boxes and a file chooser of their own, and the game itself, to set up a
    // situation and to see what it became. Everything else they do through
    // the controls, the menus and the timers, found by their object names.
    void setClock(ClockFunction clock);  // production is measured from its reading on
    void setMessageBoxHandler(MessageBoxHandler handler) { messageBox_ = std::move(handler); }
    void setFileChooser(SaveLoadDialog::Chooser chooser) { fileDialog_.setChooser(std::move(chooser)); }
    void setSaveFolders(SaveFolders folders) { fileDialog_.setFolders(std::move(folders)); }
    const GameState& game() const { return state_; }
    // Puts `game` in place of the running one and shows it, as a load does.
    void setGame(const GameState& game);

protected:
    // Enter and the keypad's Enter press the focused button, as Space does.
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void startNewGame();
    void loadGame();
    void saveGame();
    void quit();
    void buy(vusk::Producer producer);
    void seekHelp();
    void showAbout();
    void tick();
    void onEndingTimer();
    void eraseSaveFileAndClose();

private:
    // One producer's row: its labels and its Purchase button.
    struct ProducerWidgets {
        QLabel* name = nullptr;
        QLabel* price = nullptr;
        QLabel* rate = nullptr;
        QLabel* count = nullptr;
        QPushButton* purchase = nullptr;
    };

    // Building the window, in this order.
    void createLayers();
    void createGameControls();
    void createStartScreen();
    void createEnding();
    void createMenus();
    void createTimers();
    void setTabOrders();

    void showStartScreen();
    // Loads a file the player picks; true when the game now is the file's.
    bool readChosenSaveFile();

    void showCounter();
    void showPerSecond();
    void showCount(Producer producer);
    void showPrice(Producer producer);
    // Every label that shows the game: prices, counts, per second, counter.
    void showGame();

    void startEnding();
    void advanceEnding();
    bool endingStarted() const;
    // Only the top visible layer takes input: covered controls can be
    // neither clicked nor reached from the keyboard.
    void updateCoveredControls();

    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& title, const QString& text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    GameState state_;

    QWidget* gameLayer_ = nullptr;
    QLabel* collectedTitle_ = nullptr;
    QLabel* counter_ = nullptr;
    QLabel* perSecond_ = nullptr;
    PerFarm<ProducerWidgets> rows_{};

    QFrame* startScreen_ = nullptr;
    QPushButton* newGameButton_ = nullptr;
    QPushButton* loadGameButton_ = nullptr;

    QFrame* ending_ = nullptr;
    std::array<QLabel*, kStoryCaptions> storyCaptions_{};
    QPushButton* eraseButton_ = nullptr;

    QMenu* fileMenu_ = nullptr;
    QMenu* purchaseMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;

    QTimer* productionTimer_ = nullptr;
    QTimer* endingTimer_ = nullptr;
    // When the ending timer's next event is due, on clock_.
    double endingDue_ = 0;

    SaveLoadDialog fileDialog_;
    MessageBoxHandler messageBox_;
    ClockFunction clock_;
};

}  // namespace vusk
