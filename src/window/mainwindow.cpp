// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/mainwindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegion>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "savefile/savefile.h"
#include "window/accesskey.h"
#include "window/files.h"
#include "window/layout.h"

namespace vusk {

namespace {

using layout::Twips;

QRect ToPixels(Twips t) {
    using layout::kTwipsPerPixel;
    return QRect(t.left / kTwipsPerPixel, t.top / kTwipsPerPixel, t.width / kTwipsPerPixel, t.height / kTwipsPerPixel);
}

QFont DesignFont(double points, bool bold = false) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    // Glyph widths as drawn, not rounded up to whole pixels one by one: the boxes are
    // laid out for those widths, and full hinting (the default on Windows) makes a
    // caption such as "Vusk field" a few pixels wider, so that its last word wraps away.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

// Every size of the application icon that the executable carries (16 to 64
// pixels, see src/window/CMakeLists.txt), so that the title bar and the task
// bar each take the one drawn for their size.
// The folders are listed without a name filter: a filter is a regular expression, and
// compiling one would bring the whole of PCRE2 into memory for this one look.
QIcon ApplicationIcon() {
    QIcon icon;
    const QDir icons(QStringLiteral(":/icons"));
    for (const QString& size : icons.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        icon.addFile(icons.filePath(size + QStringLiteral("/vusk-sandwich.png")));
    return icon;
}

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A text of the rules, in the player's language.
QString Translated(const char* context, std::string_view text) {
    return QCoreApplication::translate(context, std::string(text).c_str());
}

// The window is designed in "MS Sans Serif"; where it is missing, a face with
// the same metrics takes its place: the copy of Liberation Sans that a web
// page's program carries (Vusk Sans), else the system's. Safe to call more
// than once.
void InstallFontSubstitutions() {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Vusk Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("Helvetica"), QStringLiteral("Arimo")});
}

enum class Align { Left, Right };

// A label as every label of the window is: plain text, wrapped, at the top of
// its box.
QLabel* MakeLabel(QWidget* parent, const QString& objectName, const QString& text, Twips box,
                  Align align = Align::Left) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignTop | (align == Align::Right ? Qt::AlignRight : Qt::AlignLeft));
    label->setGeometry(ToPixels(box));
    return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& objectName, const QString& caption, Twips box) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(WithoutAccessKey(caption));
    button->setGeometry(ToPixels(box));
    return button;
}

// The producers' names in object names: cobPrice, fieldPurchase, ...
constexpr PerFarm<const char*> kProducerKeys = {"cob", "field", "maze", "harvester", "ufo"};

QString ObjectName(Producer producer, const char* part) {
    return QLatin1String(kProducerKeys[SlotOf(producer)]) + QLatin1String(part);
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), clock_(MonotonicSeconds) {
    InstallFontSubstitutions();
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(tr("Vusk sandwich"));
    setWindowIcon(ApplicationIcon());
    setFont(DesignFont(layout::kDefaultPoints));

    NewGame(state_);
    createLayers();
    createGameControls();
    createStartScreen();
    createEnding();
    setTabOrders();
    createMenus();
    createTimers();

    // Production is measured from the window's creation on.
    state_.lastTick = clock_();
    productionTimer_->start();

    showStartScreen();
}

MainWindow::~MainWindow() = default;

// The client area holds three layers, bottom to top: the game, the start
// screen and the ending.
void MainWindow::createLayers() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(ToPixels(layout::kClientArea).size());
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    gameLayer_ = new QWidget(client);
    gameLayer_->setObjectName(QStringLiteral("gameLayer"));
    gameLayer_->setGeometry(ToPixels(layout::kClientArea));

    auto makeFrame = [client](const QString& name) {
        auto* frame = new QFrame(client);
        frame->setObjectName(name);
        frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
        frame->setAutoFillBackground(true);
        frame->setGeometry(ToPixels(layout::kFrameArea));
        return frame;
    };
    startScreen_ = makeFrame(QStringLiteral("startScreen"));
    ending_ = makeFrame(QStringLiteral("ending"));  // made last, so it lies on top
    ending_->hide();
}

void MainWindow::createGameControls() {
    collectedTitle_ =
        MakeLabel(gameLayer_, QStringLiteral("collectedTitle"), tr("Vusk collected:"), layout::kCollectedTitle);
    counter_ = MakeLabel(gameLayer_, QStringLiteral("counter"), QString(), layout::kCounter, Align::Right);
    perSecond_ = MakeLabel(gameLayer_, QStringLiteral("perSecond"), QString(), layout::kPerSecond, Align::Right);
    for (QLabel* label : {collectedTitle_, counter_}) label->setFont(DesignFont(layout::kHeadingPoints));
    perSecond_->setFont(DesignFont(layout::kRowPoints));
    // What assistive tools say of the labels whose text alone does not tell.
    counter_->setAccessibleDescription(tr("Vusk collected"));
    perSecond_->setAccessibleDescription(tr("Vusk per second"));

    // The counter's box overlaps the title's last column and the per-second
    // label's top row by a pixel. The counter is redrawn on every tick;
    // leaving those strips to its neighbours keeps a tick from repainting
    // them as well.
    QRegion counterArea(counter_->rect());
    for (const QLabel* neighbour : {collectedTitle_, perSecond_})
        counterArea -= neighbour->geometry().intersected(counter_->geometry()).translated(-counter_->pos());
    counter_->setMask(counterArea);

    for (Producer producer : kAllProducers) {
        const layout::ProducerRow& box = layout::kProducerRows[SlotOf(producer)];
        ProducerWidgets& row = rows_[SlotOf(producer)];
        const QString name = Translated("Producer", KindOf(producer).name);
        row.name = MakeLabel(gameLayer_, ObjectName(producer, "Name"), name, box.name);
        row.price = MakeLabel(gameLayer_, ObjectName(producer, "Price"), ToQString(FarmPriceCaption(state_, producer)),
                              box.price, Align::Right);
        row.rate = MakeLabel(gameLayer_, ObjectName(producer, "Rate"), ToQString(RateCaption(producer)), box.rate,
                             Align::Right);
        // Until the first purchase the count reads "0x", without the blank
        // that the count of a number has.
        row.count = MakeLabel(gameLayer_, ObjectName(producer, "Count"), tr("0x"), box.count, Align::Right);
        for (QLabel* label : {row.name, row.price, row.rate, row.count}) label->setFont(DesignFont(layout::kRowPoints));
        row.purchase = MakeButton(gameLayer_, ObjectName(producer, "Purchase"), tr("Purchase"), box.purchase);
        row.purchase->setAccessibleName(tr("Purchase %1").arg(name));
        connect(row.purchase, &QPushButton::clicked, this, [this, producer] { buy(producer); });
    }
}

void MainWindow::createStartScreen() {
    auto heading = [this](const QString& objectName, const QString& text, Twips box) {
        MakeLabel(startScreen_, objectName, text, box)->setFont(DesignFont(layout::kHeadingPoints));
    };
    const layout::StartChoice& newGame = layout::kNewGameChoice;
    heading(QStringLiteral("newGameHeading"), tr("Sign up now"), newGame.heading);
    MakeLabel(startScreen_, QStringLiteral("newGameText"), tr("Earn 100 free vusk to get started."), newGame.text);
    newGameButton_ = MakeButton(startScreen_, QStringLiteral("newGameButton"), tr("New game"), newGame.button);

    const layout::StartChoice& loadGame = layout::kLoadGameChoice;
    heading(QStringLiteral("loadGameHeading"), tr("Log in"), loadGame.heading);
    MakeLabel(startScreen_, QStringLiteral("loadGameText"),
              tr("Pick up where you left off, if you already have an account."), loadGame.text);
    loadGameButton_ = MakeButton(startScreen_, QStringLiteral("loadGameButton"), tr("Load game"), loadGame.button);

    for (QPushButton* button : {newGameButton_, loadGameButton_}) button->setFont(DesignFont(layout::kRowPoints));
    connect(newGameButton_, &QPushButton::clicked, this, &MainWindow::startNewGame);
    connect(loadGameButton_, &QPushButton::clicked, this, &MainWindow::loadGame);
}

// The story's captions, hidden until their time, and the erase button that
// comes after them.
void MainWindow::createEnding() {
    for (size_t i = 0; i < storyCaptions_.size(); ++i)
        storyCaptions_[i] = MakeLabel(ending_, QStringLiteral("storyCaption%1").arg(i),
                                      Translated("Story", kStory[i].text), layout::kStoryCaptionBoxes[i]);
    storyCaptions_.back()->setFont(DesignFont(layout::kDefaultPoints, true));
    eraseButton_ = MakeButton(ending_, QStringLiteral("eraseButton"), tr("&Erase save file"), layout::kEraseButton);
    eraseButton_->hide();
    connect(eraseButton_, &QPushButton::clicked, this, &MainWindow::eraseSaveFileAndClose);
}

void MainWindow::setTabOrders() {
    QWidget* previous = rows_[0].purchase;
    for (size_t i = 1; i < rows_.size(); ++i) {
        setTabOrder(previous, rows_[i].purchase);
        previous = rows_[i].purchase;
    }
    for (QWidget* next : {static_cast<QWidget*>(newGameButton_), static_cast<QWidget*>(loadGameButton_),
                          static_cast<QWidget*>(eraseButton_)}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

void MainWindow::createMenus() {
    auto menu = [this](const QString& objectName, const QString& title) {
        QMenu* m = menuBar()->addMenu(title);
        m->setObjectName(objectName);
        m->menuAction()->setObjectName(objectName);
        return m;
    };
    auto item = [](QMenu* parentMenu, const QString& objectName, const QString& text,
                   const QKeySequence& shortcut = {}) {
        QAction* a = parentMenu->addAction(text);
        a->setObjectName(objectName);
        a->setShortcut(shortcut);
        return a;
    };

    fileMenu_ = menu(QStringLiteral("fileMenu"), tr("&File"));
    connect(item(fileMenu_, QStringLiteral("loadAction"), tr("&Load"), QKeySequence(Qt::CTRL | Qt::Key_L)),
            &QAction::triggered, this, &MainWindow::loadGame);
    connect(item(fileMenu_, QStringLiteral("saveAction"), tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, &MainWindow::saveGame);
    connect(item(fileMenu_, QStringLiteral("quitAction"), tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q)),
            &QAction::triggered, this, &MainWindow::quit);

    purchaseMenu_ = menu(QStringLiteral("purchaseMenu"), tr("&Purchase"));
    const PerFarm<QString> purchaseItems = {tr("Vusk on the &cob"), tr("Vusk &field"), tr("Vusk &maze"),
                                            tr("Vuskbine &harvester"), tr("Vusk &UFO")};
    for (Producer producer : kAllProducers) {
        const auto i = SlotOf(producer);
        QString objectName = QLatin1String(kProducerKeys[i]) + QLatin1String("Action");
        objectName[0] = objectName[0].toUpper();
        connect(item(purchaseMenu_, QStringLiteral("buy") + objectName, purchaseItems[i]), &QAction::triggered, this,
                [this, producer] { buy(producer); });
    }

    helpMenu_ = menu(QStringLiteral("helpMenu"), tr("&Help"));
    connect(item(helpMenu_, QStringLiteral("seekHelpAction"), tr("&Seek help")), &QAction::triggered, this,
            &MainWindow::seekHelp);
    connect(item(helpMenu_, QStringLiteral("aboutAction"), tr("&About vusk sandwich")), &QAction::triggered, this,
            &MainWindow::showAbout);
}

void MainWindow::createTimers() {
    productionTimer_ = new QTimer(this);
    productionTimer_->setObjectName(QStringLiteral("productionTimer"));
    productionTimer_->setInterval(20);
    // Qt's default, coarse timer: a tick adds what the time since the last
    // one earned, so a tick a millisecond early or late changes nothing, and
    // Qt wakes a coarse timer on a whole, even millisecond, where its other
    // timers may be due too.
    connect(productionTimer_, &QTimer::timeout, this, &MainWindow::tick);

    endingTimer_ = new QTimer(ending_);
    endingTimer_->setObjectName(QStringLiteral("endingTimer"));
    endingTimer_->setInterval(static_cast<int>(kFirstStoryDelay.count()));
    // Precise: a coarse timer may fire up to 5% early or late, which over
    // the ending's long delays puts a caption half a second off.
    endingTimer_->setTimerType(Qt::PreciseTimer);
    connect(endingTimer_, &QTimer::timeout, this, &MainWindow::onEndingTimer);
}

void MainWindow::setClock(ClockFunction clock) {
    clock_ = std::move(clock);
    state_.lastTick = clock_();
}

void MainWindow::setGame(const GameState& game) {
    state_ = game;
    showGame();
}

QMessageBox::StandardButton MainWindow::ask(QMessageBox::Icon icon, const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton) {
    const MessageBoxRequest request{icon, title, text, buttons, defaultButton};
    if (messageBox_) return messageBox_(request);
    auto box = BuildMessageBox(request, this);
    box->exec();
    return AnswerOf(*box);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // A button outside a dialog leaves Enter to its window.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && button && button->isEnabled() &&
        button->isVisible()) {
        button->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool MainWindow::endingStarted() const { return !ending_->isHidden(); }

void MainWindow::updateCoveredControls() {
    startScreen_->setEnabled(!endingStarted());
    gameLayer_->setEnabled(startScreen_->isHidden() && !endingStarted());
}

// ---- The start screen, the fresh game and the tick ----

void MainWindow::showStartScreen() {
    startScreen_->show();
    NewGame(state_);
    showPerSecond();
    showCounter();
    updateCoveredControls();
    newGameButton_->setFocus();
}

// The game behind the start screen is already running: New game uncovers it.
void MainWindow::startNewGame() {
    startScreen_->hide();
    updateCoveredControls();
    rows_[0].purchase->setFocus();
}

void MainWindow::tick() {
    // One reading of the clock: the time between two readings would be
    // earned by no tick.
    const double now = clock_();
    AddProduction(state_, now - state_.lastTick);
    showCounter();
    state_.lastTick = now;
}

void MainWindow::showCounter() { counter_->setText(ToQString(CounterCaption(state_.collected))); }

void MainWindow::showPerSecond() { perSecond_->setText(ToQString(PerSecondCaption(CalculatePerSecond(state_)))); }

void MainWindow::showCount(Producer producer) {
    rows_[SlotOf(producer)].count->setText(ToQString(FarmCountCaption(state_.farmCount[SlotOf(producer)])));
}

void MainWindow::showPrice(Producer producer) {
    rows_[SlotOf(producer)].price->setText(ToQString(FarmPriceCaption(state_, producer)));
}

void MainWindow::showGame() {
    for (Producer producer : kAllProducers) {
        showPrice(producer);
        showCount(producer);
    }
    showPerSecond();
    showCounter();
}

// ---- Purchasing ----

void MainWindow::buy(Producer producer) {
    if (endingStarted()) return;  // the ending is final
    switch (Purchase(state_, producer)) {
        case PurchaseResult::NotEnough:
            ask(QMessageBox::NoIcon, tr("Not enough vusk"), tr("You don't have enough vusk to buy that."));
            break;
        case PurchaseResult::TooMany:
            ask(QMessageBox::NoIcon, tr("Too many"), tr("You can't own any more of those."));
            break;
        case PurchaseResult::Ending: startEnding(); break;
        case PurchaseResult::Bought:
            showCount(producer);
            showPrice(producer);
            break;
    }
    showPerSecond();
}

// ---- Commands ----

void MainWindow::quit() {
    if (endingStarted()) return;
    close();
}

// ---- Save files ----

void MainWindow::saveGame() {
    if (endingStarted()) return;
    fileDialog_.proposeName(QStringLiteral("vusk_save.txt"));
    if (!fileDialog_.chooseFileToSave(this)) {
        // The name is back at the proposed one, which the player never
        // chose: the erase button deletes nothing now.
        fileDialog_.forgetUsedFile();
        return;
    }
    if (WriteFileAtomically(fileDialog_.fileName(), WriteSaveFile(state_))) {
        fileDialog_.markUsed();
        ask(QMessageBox::Information, tr("Game saved"), tr("Game saved."));
    } else {
        ask(QMessageBox::Critical, tr("Save failed"), tr("The game could not be saved."));
    }
}

void MainWindow::loadGame() {
    if (endingStarted()) return;
    if (readChosenSaveFile() && !startScreen_->isHidden()) startNewGame();
}

bool MainWindow::readChosenSaveFile() {
    if (fileDialog_.fileName().isEmpty()) fileDialog_.proposeName(QStringLiteral("vusk_save.txt"));
    if (!fileDialog_.chooseFileToOpen(this)) return false;

    std::optional<GameState> loaded;
    if (const auto bytes = ReadSaveFileBytes(fileDialog_.fileName()))
        loaded = ReadSaveFile(std::string_view(bytes->constData(), static_cast<size_t>(bytes->size())), state_);
    if (!loaded) {
        ask(QMessageBox::Critical, tr("Load failed"), tr("The game could not be loaded from that file."));
        return false;
    }

    fileDialog_.markUsed();
    setGame(*loaded);
    return true;
}

// ---- Help ----

void MainWindow::showAbout() {
    // The maker's web address, at the end of the text.
    const QString website = QStringLiteral("https://vusk.example.org/");
    ask(QMessageBox::NoIcon, tr("About vusk sandwich"),
        tr("Vusk sandwich is a production by vusk. To learn more, visit our website: %1").arg(website));
}

void MainWindow::seekHelp() {
    // Five times the player may retry; after that there is no escape.
    int boxes = 0;
    QMessageBox::StandardButton chosen;
    do {
        if (boxes++ < 5)
            chosen = ask(QMessageBox::Critical, tr("?"), tr("Seriously, seek help."),
                         QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Retry);
        else
            chosen = ask(QMessageBox::Critical, tr("..."), tr("There's no escape."),
                         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    } while (chosen == QMessageBox::Retry);
}

// ---- The ending ----

void MainWindow::startEnding() {
    productionTimer_->stop();
    // The menus go dark, and with them every shortcut of their items.
    for (QMenu* menu : {fileMenu_, purchaseMenu_, helpMenu_}) {
        menu->menuAction()->setEnabled(false);
        for (QAction* action : menu->actions()) action->setEnabled(false);
    }
    for (QLabel* caption : storyCaptions_) caption->hide();
    ending_->show();
    ending_->raise();
    updateCoveredControls();
    endingDue_ = clock_() + endingTimer_->interval() / 1000.0;
    endingTimer_->start();
}

void MainWindow::advanceEnding() {
    const StoryStep step = NextStoryStep(state_.cinematicStep);
    if (step.finished) {
        eraseButton_->show();
        endingTimer_->stop();
        eraseButton_->setFocus();
        return;
    }
    const auto shown = static_cast<size_t>(step.show);
    storyCaptions_.at(shown)->show();
    // The next event is due that long after this one was due, so a late
    // event shortens the next wait rather than delaying every event after it.
    // An event that comes early counts from now.
    const double now = clock_();
    const double from = now < endingDue_ - 0.001 ? now : endingDue_;
    endingDue_ = from + std::chrono::duration<double>(kStory[shown].delay).count();
    // Linux lets a long wait run over by up to a thousandth of it (the slack
    // it gives poll timeouts): the timer wakes that much early, plus a
    // millisecond, and onEndingTimer waits out the rest.
    const int wait = std::max(0, static_cast<int>(std::lround((endingDue_ - now) * 1000)));
    endingTimer_->setInterval(wait - std::min(wait, wait / 1000 + 1));  // restarts the countdown
}

void MainWindow::onEndingTimer() {
    const double early = endingDue_ - clock_();
    if (early > 0.0005) {
        endingTimer_->setInterval(static_cast<int>(std::ceil(early * 1000)));
        return;
    }
    advanceEnding();
}

void MainWindow::eraseSaveFileAndClose() {
    // Only a save file the player chose and the game used is deleted; a
    // failed deletion changes nothing and the window closes all the same.
    if (!fileDialog_.usedFile().isEmpty()) RemoveSaveFile(fileDialog_.usedFile());
    close();
}

}  // namespace vusk
