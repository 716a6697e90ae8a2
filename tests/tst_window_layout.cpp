// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window as it is created: layers, controls, fonts, menus and timers.
#include <QtTest>

#include <QAccessible>
#include <QAction>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "window/accesskey.h"
#include "window_fixture.h"

using namespace vusk;

namespace {

struct Expected {
    const char* name;  // object name
    const char* parent;
    int left, top, width, height;  // twips
    double points;
    bool right;
    const char* caption;
};

// The window's design, in twips.
const Expected kControls[] = {
    {"collectedTitle", "gameLayer", 120, 120, 2055, 375, 13.5, false, "Vusk collected:"},
    {"counter", "gameLayer", 2160, 120, 3615, 375, 13.5, true, nullptr},
    {"perSecond", "gameLayer", 120, 480, 5655, 255, 9.75, true, nullptr},
    {"cobName", "gameLayer", 120, 1200, 1455, 255, 9.75, false, "Vusk on the cob"},
    {"fieldName", "gameLayer", 120, 1800, 855, 255, 9.75, false, "Vusk field"},
    {"mazeName", "gameLayer", 120, 2400, 975, 255, 9.75, false, "Vusk maze"},
    {"harvesterName", "gameLayer", 120, 3000, 1695, 255, 9.75, false, "Vuskbine harvester"},
    {"ufoName", "gameLayer", 120, 3600, 975, 255, 9.75, false, "Vusk UFO"},
    {"cobPrice", "gameLayer", 1680, 1200, 1095, 255, 9.75, true, "k20"},
    {"fieldPrice", "gameLayer", 1320, 1800, 1455, 255, 9.75, true, "k500"},
    {"mazePrice", "gameLayer", 1320, 2400, 1455, 255, 9.75, true, "k30k"},
    {"harvesterPrice", "gameLayer", 1920, 3000, 855, 255, 9.75, true, "k10M"},
    {"ufoPrice", "gameLayer", 1680, 3600, 1095, 255, 9.75, true, "k5B"},
    {"cobRate", "gameLayer", 3120, 1200, 615, 255, 9.75, true, "1/s"},
    {"fieldRate", "gameLayer", 3120, 1800, 615, 255, 9.75, true, "20/s"},
    {"mazeRate", "gameLayer", 3120, 2400, 615, 255, 9.75, true, "400/s"},
    {"harvesterRate", "gameLayer", 2880, 3000, 855, 255, 9.75, true, "128000/s"},
    {"ufoRate", "gameLayer", 3120, 3600, 615, 255, 9.75, true, "?\?\?\?/s"},
    {"cobCount", "gameLayer", 3840, 1200, 495, 255, 9.75, true, "0x"},
    {"fieldCount", "gameLayer", 3840, 1800, 495, 255, 9.75, true, "0x"},
    {"mazeCount", "gameLayer", 3840, 2400, 495, 255, 9.75, true, "0x"},
    {"harvesterCount", "gameLayer", 3840, 3000, 495, 255, 9.75, true, "0x"},
    {"ufoCount", "gameLayer", 3840, 3600, 495, 255, 9.75, true, "0x"},
    {"cobPurchase", "gameLayer", 4560, 1080, 1215, 495, 8.25, false, "Purchase"},
    {"fieldPurchase", "gameLayer", 4560, 1680, 1215, 495, 8.25, false, "Purchase"},
    {"mazePurchase", "gameLayer", 4560, 2280, 1215, 495, 8.25, false, "Purchase"},
    {"harvesterPurchase", "gameLayer", 4560, 2880, 1215, 495, 8.25, false, "Purchase"},
    {"ufoPurchase", "gameLayer", 4560, 3480, 1215, 495, 8.25, false, "Purchase"},
    {"newGameHeading", "startScreen", 480, 960, 2055, 615, 13.5, false, "Sign up now"},
    {"newGameText", "startScreen", 480, 1320, 2415, 495, 8.25, false, "Earn 100 free vusk to get started."},
    {"newGameButton", "startScreen", 3600, 960, 1695, 735, 9.75, false, "New game"},
    {"loadGameHeading", "startScreen", 480, 2160, 2055, 615, 13.5, false, "Log in"},
    {"loadGameText", "startScreen", 480, 2520, 2415, 495, 8.25, false,
     "Pick up where you left off, if you already have an account."},
    {"loadGameButton", "startScreen", 3600, 2160, 1695, 735, 9.75, false, "Load game"},
    {"eraseButton", "ending", 3600, 3360, 1575, 495, 8.25, false, "&Erase save file"},
    {"storyCaption0", "ending", 120, 240, 5535, 495, 8.25, false,
     "Overcome by greed for vusk, you used your savings to sow a field, and after it grew, you burned crop "
     "circles into it."},
    {"storyCaption1", "ending", 120, 720, 5535, 495, 8.25, false,
     "A great beam of light shot out of the center of the circle, blasting up into the atmosphere, past the "
     "stars, past the planets, out of the solar system."},
    {"storyCaption2", "ending", 120, 1200, 5535, 255, 8.25, false, "And then the aliens came."},
    {"storyCaption3", "ending", 120, 1560, 5535, 255, 8.25, false, "You didn't know what you had done."},
    {"storyCaption4", "ending", 120, 1920, 5535, 495, 8.25, false,
     "You didn't know what they wanted. You didn't know if they were friendly. All you knew is you wanted "
     "vusk. All the vusk in the universe."},
    {"storyCaption5", "ending", 120, 2400, 5535, 735, 8.25, false,
     "Oh, the aliens had vusk alright. And just like you, they weren't satisfied with the amount they had. "
     "When you lit your beacon, they knew what it meant, and they knew what they had to do."},
    {"storyCaption6", "ending", 480, 3240, 2415, 255, 8.25, false, "PLANET EARTH DESTROYED."},
    {"storyCaption7", "ending", 480, 3480, 1335, 255, 8.25, false, "TOTAL VUSK: 0"},
    {"storyCaption8", "ending", 480, 3720, 1455, 255, 8.25, false, "GAME OVER"},
};

QRect Px(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }

}  // namespace

class TestWindowLayout : public QObject {
    Q_OBJECT

    WindowFixture f;

    QWidget* focus() const { return QApplication::focusWidget(); }
    // Lets the ending run to its end: the fake clock is past every event's
    // due time, so each event of the ending timer shows the next caption at
    // once, and the last one the erase button.
    void finishEnding() {
        f.now += 3600;
        for (int i = 0; i <= kStoryCaptions; ++i) f.fire(QStringLiteral("endingTimer"));
    }

private slots:
    void init() {
        f.create();
        f.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    }
    void cleanup() { f.w.reset(); }

    void window() {
        QCOMPARE(f.w->objectName(), QStringLiteral("mainWindow"));
        QCOMPARE(f.w->windowTitle(), QStringLiteral("Vusk sandwich"));
        QWidget* client = f.widget(QStringLiteral("client"));
        QCOMPARE(f.w->centralWidget(), client);
        QCOMPARE(client->size(), QSize(392, 273));
        // The menu bar lies outside the client area.
        QVERIFY(client->geometry().top() >= f.w->menuBar()->geometry().bottom());
        QCOMPARE(f.widget(QStringLiteral("gameLayer"))->geometry(), QRect(0, 0, 392, 273));
        QCOMPARE(f.widget(QStringLiteral("startScreen"))->geometry(), QRect(0, 0, 393, 273));
        QCOMPARE(f.widget(QStringLiteral("ending"))->geometry(), QRect(0, 0, 393, 273));
        // The layout is fixed: the window does not grow or shrink.
        QCOMPARE(f.w->minimumSize(), f.w->maximumSize());
    }

    void controls() {
        for (const Expected& e : kControls) {
            const QString name = QString::fromLatin1(e.name);
            auto* widget = f.w->findChild<QWidget*>(name);
            QVERIFY2(widget, e.name);
            QCOMPARE(widget->parentWidget()->objectName(), QString::fromLatin1(e.parent));
            QCOMPARE(widget->geometry(), Px(e.left, e.top, e.width, e.height));
            QCOMPARE(widget->font().pointSizeF(), e.points);
            QCOMPARE(widget->font().bold(), name == QLatin1String("storyCaption8"));
            QCOMPARE(widget->font().family(), QStringLiteral("MS Sans Serif"));
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                if (e.caption) QCOMPARE(label->text(), QString::fromUtf8(e.caption));
                QCOMPARE(bool(label->alignment() & Qt::AlignRight), e.right);
                QVERIFY(label->wordWrap());
                QCOMPARE(label->focusPolicy(), Qt::NoFocus);
            } else {
                auto* button = qobject_cast<QPushButton*>(widget);
                QVERIFY2(button, e.name);
                QCOMPARE(button->text(), QString::fromUtf8(e.caption));
            }
        }
    }

    void captionsFitTheirBoxes() {
        // Every fixed caption fits its box in the font actually used.
        for (const Expected& e : kControls) {
            auto* widget = f.w->findChild<QWidget*>(QString::fromLatin1(e.name));
            QVERIFY2(widget, e.name);
            QString text = e.caption ? QString::fromUtf8(e.caption) : QString();
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                if (!e.caption) continue;
                const QFontMetrics fm(label->font());
                const QRect need =
                    fm.boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap | label->alignment(), text);
                QVERIFY2(need.width() <= label->width() && need.height() <= label->height(),
                         qPrintable(QStringLiteral("%1 needs %2x%3 in %4x%5")
                                        .arg(e.name)
                                        .arg(need.width())
                                        .arg(need.height())
                                        .arg(label->width())
                                        .arg(label->height())));
                // Boxes one line high hold their caption on one line.
                if (label->height() < 2 * fm.lineSpacing())
                    QVERIFY2(fm.horizontalAdvance(text) <= label->width(), e.name);
            } else {
                auto* button = static_cast<QPushButton*>(widget);
                const QSize hint = button->sizeHint();
                QVERIFY2(hint.width() <= button->width() && QFontMetrics(button->font()).height() < button->height(),
                         e.name);
            }
        }
        // The widest price a player will see in a box.
        QLabel* harvesterPrice = f.price(Producer::Harvester);
        const QFontMetrics fm(harvesterPrice->font());
        QVERIFY(fm.horizontalAdvance(QStringLiteral("k99999M")) <= harvesterPrice->width());
    }

    void fontIsMetricCompatible() {
        const QFontInfo info(f.label(QStringLiteral("harvesterName"))->font());
        if (!QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
            QSKIP("Liberation Sans is not installed");
        QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
        QVERIFY(!info.italic());
        QVERIFY(!info.fixedPitch());
    }

    void layersAtCreation() {
        QWidget* client = f.widget(QStringLiteral("client"));
        QWidget* gameLayer = f.widget(QStringLiteral("gameLayer"));
        QWidget* startScreen = f.widget(QStringLiteral("startScreen"));
        QWidget* ending = f.widget(QStringLiteral("ending"));
        // Stacking order, bottom to top.
        QVERIFY(client->children().indexOf(gameLayer) < client->children().indexOf(startScreen));
        QVERIFY(client->children().indexOf(startScreen) < client->children().indexOf(ending));
        QVERIFY(startScreen->isVisible());
        QVERIFY(!ending->isVisible());
        QVERIFY(!f.button(QStringLiteral("eraseButton"))->isVisibleTo(ending));
        for (int i = 0; i < kStoryCaptions; ++i)
            QVERIFY(f.label(QStringLiteral("storyCaption%1").arg(i))->isVisibleTo(ending));

        // What is on top at the middle of a purchase button is the start screen.
        QPushButton* maze = f.purchase(Producer::Maze);
        const QPoint middle = maze->geometry().center();
        QWidget* top = client->childAt(middle);
        QVERIFY(top == startScreen || startScreen->isAncestorOf(top));
        f.newGame();
        QCOMPARE(client->childAt(middle), maze);
    }

    void freshLabels() {
        QCOMPARE(f.text(QStringLiteral("counter")), QStringLiteral(" 100"));
        QCOMPARE(f.text(QStringLiteral("perSecond")), QStringLiteral(" 0 per second"));
        for (Producer p : kAllProducers) QCOMPARE(f.count(p)->text(), QStringLiteral("0x"));
    }

    void menus() {
        struct Item {
            const char* name;
            const char* caption;
            QKeySequence shortcut;
        };
        const std::vector<std::pair<Item, std::vector<Item>>> tree = {
            {{"fileMenu", "&File", {}},
             {{"loadAction", "&Load", QKeySequence("Ctrl+L")},
              {"saveAction", "&Save", QKeySequence("Ctrl+S")},
              {"quitAction", "&Quit", QKeySequence("Ctrl+Q")}}},
            {{"purchaseMenu", "&Purchase", {}},
             {{"buyCobAction", "Vusk on the &cob", {}},
              {"buyFieldAction", "Vusk &field", {}},
              {"buyMazeAction", "Vusk &maze", {}},
              {"buyHarvesterAction", "Vuskbine &harvester", {}},
              {"buyUfoAction", "Vusk &UFO", {}}}},
            {{"helpMenu", "&Help", {}},
             {{"seekHelpAction", "&Seek help", {}}, {"aboutAction", "&About vusk sandwich", {}}}},
        };
        const QList<QAction*> top = f.w->menuBar()->actions();
        QCOMPARE(top.size(), qsizetype(tree.size()));
        for (size_t m = 0; m < tree.size(); ++m) {
            QCOMPARE(top[m]->text(), QString::fromUtf8(tree[m].first.caption));
            QMenu* menu = top[m]->menu();
            QVERIFY(menu);
            QCOMPARE(menu->objectName(), QString::fromLatin1(tree[m].first.name));
            QVERIFY(top[m]->isEnabled());
            const QList<QAction*> items = menu->actions();
            QCOMPARE(items.size(), qsizetype(tree[m].second.size()));
            for (qsizetype i = 0; i < items.size(); ++i) {
                const Item& expected = tree[m].second[size_t(i)];
                QCOMPARE(items[i]->objectName(), QString::fromLatin1(expected.name));
                QCOMPARE(items[i]->text(), QString::fromUtf8(expected.caption));
                QCOMPARE(items[i]->shortcut(), expected.shortcut);
                QVERIFY(items[i]->isEnabled() && items[i]->isVisible() && !items[i]->isCheckable());
            }
        }
    }

    void timers() {
        // The fixture ticks by hand; a window of its own shows the ticking as created.
        const MainWindow plain;
        const auto* tick = plain.findChild<QTimer*>(QStringLiteral("productionTimer"));
        QVERIFY(tick);
        QCOMPARE(tick->interval(), 20);
        QVERIFY(tick->isActive());
        // The ending's captions are due to the millisecond; coarse timers drift by up to 5%.
        // A tick adds what the time since the last one earned, so it may be coarse.
        QCOMPARE(tick->timerType(), Qt::CoarseTimer);
        const auto* ending = plain.findChild<QTimer*>(QStringLiteral("endingTimer"));
        QVERIFY(ending);
        QCOMPARE(ending->timerType(), Qt::PreciseTimer);
        QCOMPARE(ending->interval(), 1800);
        QVERIFY(!ending->isActive());
    }

    void keyboard() {
        QPushButton* newGame = f.button(QStringLiteral("newGameButton"));
        QPushButton* loadGame = f.button(QStringLiteral("loadGameButton"));
        // Tab order of the buttons; the start screen's first button has the focus.
        QCOMPARE(focus(), newGame);
        std::vector<QWidget*> order;
        for (Producer p : kAllProducers) order.push_back(f.purchase(p));
        order.insert(order.end(), {newGame, loadGame, f.button(QStringLiteral("eraseButton"))});
        std::vector<QWidget*> chain;
        QWidget* at = order.front();
        do {
            if (at->focusPolicy() & Qt::TabFocus) chain.push_back(at);
            at = at->nextInFocusChain();
        } while (at != order.front());
        QCOMPARE(chain, order);
        // Covered purchase buttons are out of reach.
        for (Producer p : kAllProducers) QVERIFY(!f.purchase(p)->isEnabled());
        QTest::keyClick(f.w.get(), Qt::Key_Tab);
        QCOMPARE(focus(), loadGame);
        QTest::keyClick(f.w.get(), Qt::Key_Tab);
        QCOMPARE(focus(), newGame);
        // Space on the start screen starts the game, and buys nothing.
        QTest::keyClick(focus(), Qt::Key_Space);
        QVERIFY(!f.startScreenShown());
        QCOMPARE(f.count(Producer::Cob)->text(), QStringLiteral("0x"));
        QCOMPARE(f.text(QStringLiteral("counter")), QStringLiteral(" 100"));
        QCOMPARE(focus(), f.purchase(Producer::Cob));
        for (Producer p : kAllProducers) QVERIFY(f.purchase(p)->isEnabled());
    }

    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void enterPressesTheFocusedButton() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // The player moves on with Tab and presses Enter where the focus is.
        auto tabTo = [&](QPushButton* button, int tabs) {
            for (int i = 0; i < tabs; ++i) QTest::keyClick(focus(), Qt::Key_Tab);
            QCOMPARE(focus(), button);
        };
        auto enter = [&] { QTest::keyClick(focus(), Qt::Key(key), Qt::KeyboardModifiers(modifiers)); };

        tabTo(f.button(QStringLiteral("loadGameButton")), 1);
        enter();
        QCOMPARE(f.modes.size(), size_t(1));  // the file dialog, cancelled
        tabTo(f.button(QStringLiteral("newGameButton")), 1);
        enter();
        QVERIFY(!f.startScreenShown());
        tabTo(f.purchase(Producer::Cob), 0);
        enter();
        QCOMPARE(f.count(Producer::Cob)->text(), QStringLiteral(" 1x"));
        f.setState([](GameState& s) { s.collected = 5e9; });
        tabTo(f.purchase(Producer::Ufo), 4);
        enter();
        QVERIFY(f.endingShown());
        finishEnding();
        tabTo(f.button(QStringLiteral("eraseButton")), 0);
        enter();
        QVERIFY(!f.w->isVisible());
    }

    void accessibility() {
        QCOMPARE(f.purchase(Producer::Harvester)->accessibleName(), QStringLiteral("Purchase Vuskbine harvester"));
        QCOMPARE(f.button(QStringLiteral("eraseButton"))->accessibleName(), QStringLiteral("Erase save file"));
        QLabel* counter = f.label(QStringLiteral("counter"));
        QCOMPARE(counter->accessibleDescription(), QStringLiteral("Vusk collected"));
        QCOMPARE(f.label(QStringLiteral("perSecond"))->accessibleDescription(), QStringLiteral("Vusk per second"));

        // What a screen reader is told: the counter reads as its amount, with
        // what it is as the description; every button has a name without "&".
        f.newGame();
        f.setState([](GameState& s) { s.collected = 4321; });
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(counter);
        QVERIFY(reader);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral(" 4321"));
        QCOMPARE(reader->text(QAccessible::Description), QStringLiteral("Vusk collected"));
        for (QPushButton* b : f.w->findChildren<QPushButton*>()) {
            const QString name = QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty() && !name.contains(u'&'), qPrintable(b->objectName() + ": " + name));
        }
        // A caption's "&&" is the one "&" it shows.
        QCOMPARE(vusk::WithoutAccessKey(QStringLiteral("&Save && quit&")), QStringLiteral("Save & quit"));
    }

    void gameLayerPicture() {
        // A picture of the game layer, as a player sees it after New game.
        f.newGame();
        QWidget* client = f.widget(QStringLiteral("client"));
        const QPixmap picture = client->grab();
        QCOMPARE(picture.size(), QSize(392, 273));
        const QString dir = qEnvironmentVariable("VUSK_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QVERIFY(picture.save(dir + QStringLiteral("/game.png")));
            // And of the ending, once the whole story is told.
            f.setState([](GameState& s) { s.collected = 5e9; });
            f.buy(Producer::Ufo);
            finishEnding();
            QVERIFY(client->grab().save(dir + QStringLiteral("/ending.png")));
        }
    }
};

QTEST_MAIN(TestWindowLayout)
#include "tst_window_layout.moc"
