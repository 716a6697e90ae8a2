// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Playing: the tick, the start screen, purchases and quitting.
#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <cmath>
#include <map>

#include "window_fixture.h"

using namespace vusk;

// Each test gets a freshly created window from init(), with the fake clock at 1000 s and the
// production timer stopped, and loses it again in cleanup(), so no test sees another's state.
class TestWindowPlay : public QObject {
    Q_OBJECT

    WindowFixture f;

    QString counter() const { return f.text(QStringLiteral("counter")); }
    QString perSecond() const { return f.text(QStringLiteral("perSecond")); }

    // Checks that a recorded box is a plain notice: no icon, only an OK button and no default
    // button.
    void expectOkBox(const Box& box, const QString& title, const QString& text) {
        QCOMPARE(box.title, title);
        QCOMPARE(box.text, text);
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.defaultButton, QMessageBox::NoButton);
    }

    // The quit commands run inside the application's event loop, which must
    // then end by itself; a stuck loop is ended with code 99.
    void expectQuitBy(const std::function<void()>& command) {
        f.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
        // A zero-delay single shot runs the command only once exec() below has started the loop.
        QTimer::singleShot(0, f.w.get(), command);
        QTimer::singleShot(5000, qApp, [] { qApp->exit(99); });
        // The loop has to end with code 0 and not with the 99 of the guard above.
        QCOMPARE(qApp->exec(), 0);
        QVERIFY(!f.w->isVisible());
        QVERIFY(f.boxes.empty());  // no question asked
    }

private slots:
    void init() { f.create(); }
    // Destroying the window here drops its clock and box handlers, which capture this fixture,
    // before the next create() installs new ones.
    void cleanup() { f.w.reset(); }

    // Nothing is owned at the start, so 250 ticks of 20 ms leave the starting 100 untouched. The
    // counter caption begins with a space.
    void freshGameTicksNothing() {
        f.run(5, 0.02);
        QCOMPARE(f.state().collected, 100.0);
        QCOMPARE(counter(), QStringLiteral(" 100"));
    }

    // Each row covers the same 10 seconds: 500 ticks of 0.02 s, 40 of 0.25 s, or a single tick of
    // 10 s.
    void productionFollowsTheClock_data() {
        QTest::addColumn<double>("step");
        QTest::newRow("20 ms") << 0.02;
        QTest::newRow("late timer, 250 ms") << 0.25;
        QTest::newRow("one long gap") << 10.0;
    }
    // One Cob gives 1 per second, so 10 seconds take 80 to 90 whatever the step. The tolerance
    // absorbs the rounding from summing 500 steps of 0.02.
    void productionFollowsTheClock() {
        QFETCH(double, step);
        f.setState([](GameState& s) {
            s.collected = 80;
            s.farmCount[0] = 1;
        });
        const QString shownPerSecond = perSecond();
        f.run(10, step);
        QVERIFY2(std::abs(f.state().collected - 90) < 1e-6, qPrintable(QString::number(f.state().collected)));
        QCOMPARE(perSecond(), shownPerSecond);  // ticks leave it alone
    }

    void firstTickCountsFromCreation() {
        // Producers owned before the first tick earn only for the time since
        // the window was created, not since some epoch of the clock.
        f.setState([](GameState& s) { s.farmCount[1] = 1; });  // 20 per second
        f.now += 0.5;
        f.tick();
        // 0.5 s at 20 per second is 10, so 100 becomes 110.
        QCOMPARE(f.state().collected, 110.0);
    }

    void clockCrossingMidnight() {
        // The clock is monotonic: a tick is the true time since the last one,
        // whatever the time of day did meanwhile.
        f.setState([](GameState& s) { s.farmCount[0] = 3; });
        f.now = 86399.99;
        // Installing the clock again after the jump is what limits the next tick to 0.04 s. The
        // test expects 100 + 3 × 0.04 = 100.12, not the 85399 s since the creation reading.
        f.w->setClock([this] { return f.now; });
        f.now += 0.04;
        f.tick();
        QVERIFY(std::abs(f.state().collected - 100.12) < 1e-6);
    }

    void counterRoundsDown() {
        // The tick writes the counter: rounded down, and in exponent form
        // from 10^15 on.
        f.setState([](GameState& s) {
            s.collected = 98.5;
            s.farmCount[0] = 1;
        });
        // 98.5 shows as 98. After 1.49 s at 1 per second it is 99.99, which still shows as 99.
        QCOMPARE(counter(), QStringLiteral(" 98"));
        f.now += 1.49;
        f.tick();
        QCOMPARE(counter(), QStringLiteral(" 99"));

        f.setState([](GameState& s) { s.collected = 999999999999999; });
        QCOMPARE(counter(), QStringLiteral(" 999999999999999"));
        f.now += 1;
        f.tick();
        // 999999999999999 + 1 reaches 10^15, the first value written in exponent form.
        QCOMPARE(counter(), QStringLiteral(" 1E+15"));
    }

    // The Cob costs 20, taking 100 to 80. Eight ticks of 0.25 s then add 2, and New game keeps
    // that running game, so it shows 82.
    void newGameUncoversTheRunningGame() {
        // Bought from the menu behind the start screen, then ticked.
        f.buy(Producer::Cob);
        QVERIFY(f.startScreenShown());
        QCOMPARE(f.state().farmCount[0], int16_t(1));
        QCOMPARE(f.count(Producer::Cob)->text(), QStringLiteral(" 1x"));
        f.run(2, 0.25);
        f.newGame();
        QVERIFY(!f.startScreenShown());
        QVERIFY(std::abs(f.state().collected - 82) < 1e-6);
        QCOMPARE(counter(), QStringLiteral(" 82"));
        QVERIFY(f.boxes.empty());
    }

    void firstCobPurchase() {
        f.newGame();
        f.purchase(Producer::Cob)->click();
        QCOMPARE(f.state().collected, 80.0);
        QCOMPARE(f.count(Producer::Cob)->text(), QStringLiteral(" 1x"));
        // The expectations have the Cob's price go from 20 to 22 after one purchase.
        QCOMPARE(f.price(Producer::Cob)->text(), QStringLiteral("k22"));
        QCOMPARE(perSecond(), QStringLiteral(" 1 per second"));
        // The counter shows the new amount from the next tick on.
        QCOMPARE(counter(), QStringLiteral(" 100"));
        f.tick();
        QCOMPARE(counter(), QStringLiteral(" 80"));
    }

    void notEnoughVusk() {
        f.newGame();
        const GameState before = f.state();
        // A refused purchase writes the per-second label all the same; a
        // caption the game never shows makes that visible.
        f.label(QStringLiteral("perSecond"))->setText(QStringLiteral("stale"));
        f.purchase(Producer::Field)->click();
        QCOMPARE(f.boxes.size(), size_t(1));
        expectOkBox(f.boxes[0], QStringLiteral("Not enough vusk"),
                    QStringLiteral("You don't have enough vusk to buy that."));
        QCOMPARE(f.state(), before);
        QCOMPARE(f.count(Producer::Field)->text(), QStringLiteral("0x"));
        QCOMPARE(f.price(Producer::Field)->text(), QStringLiteral("k500"));
        // The stale caption is replaced by " 0 per second", which proves the refused Field
        // purchase, 500 against 100 held, still wrote the rate label.
        QCOMPARE(perSecond(), QStringLiteral(" 0 per second"));
    }

    void exactPriceLeavesZero() {
        f.setState([](GameState& s) { s.collected = 500; });
        f.buy(Producer::Field);
        QVERIFY(f.boxes.empty());
        QCOMPARE(f.state().collected, 0.0);
        QCOMPARE(f.price(Producer::Field)->text(), QStringLiteral("k550"));
        // Spending exactly the 500 price is allowed and leaves 0. One Field gives 20 per second
        // and moves the price to 550.
        QCOMPARE(perSecond(), QStringLiteral(" 20 per second"));
    }

    void unitsOfMazeAndHarvester() {
        f.setState([](GameState& s) { s.collected = 1e9; });
        f.buy(Producer::Maze);
        f.buy(Producer::Harvester);
        QCOMPARE(f.price(Producer::Maze)->text(), QStringLiteral("k33k"));
        QCOMPARE(f.price(Producer::Harvester)->text(), QStringLiteral("k11M"));
        // A Maze at 30000 gives 400 and a Harvester at 10000000 gives 128000, making 128400 per
        // second.
        QCOMPARE(perSecond(), QStringLiteral(" 128400 per second"));
        QCOMPARE(f.state().collected, 1e9 - 30000 - 10000000);
    }

    void menuPurchaseIsTheButtonsPurchase() {
        // A second, independent window lets the menu path and the button path start from equal
        // states and be compared.
        WindowFixture other;
        other.create();
        f.setState([](GameState& s) { s.collected = 50000; });
        other.setState([](GameState& s) { s.collected = 50000; });
        f.buy(Producer::Maze);
        other.newGame();
        other.purchase(Producer::Maze)->click();
        QCOMPARE(f.state(), other.state());
        QCOMPARE(f.price(Producer::Maze)->text(), other.price(Producer::Maze)->text());
        QCOMPARE(f.count(Producer::Maze)->text(), other.count(Producer::Maze)->text());
        QCOMPARE(perSecond(), other.text(QStringLiteral("perSecond")));

        // Each item buys its own producer.
        f.setState([](GameState& s) { s.collected = 1e9; });
        // Buying each producer in turn must raise only that producer's count by one.
        for (Producer p : {Producer::Cob, Producer::Field, Producer::Maze, Producer::Harvester}) {
            const GameState before = f.state();
            f.buy(p);
            for (Producer q : kAllProducers) {
                const auto i = size_t(IndexOf(q));
                QCOMPARE(f.state().farmCount[i], int16_t(before.farmCount[i] + (q == p ? 1 : 0)));
            }
        }
    }

    void tooMany() {
        f.setState([](GameState& s) {
            s.collected = 1e300;
            // 32767 is the largest int16_t count. The plentiful vusk makes the count, not the
            // price, the reason for the refusal.
            s.farmCount[0] = 32767;
        });
        const GameState before = f.state();
        const QString price = f.price(Producer::Cob)->text();
        f.buy(Producer::Cob);
        QCOMPARE(f.boxes.size(), size_t(1));
        expectOkBox(f.boxes[0], QStringLiteral("Too many"), QStringLiteral("You can't own any more of those."));
        QCOMPARE(f.state(), before);
        QCOMPARE(f.count(Producer::Cob)->text(), QStringLiteral(" 32767x"));
        QCOMPARE(f.price(Producer::Cob)->text(), price);

        f.setState([](GameState& s) {
            s.farmCount[0] = 0;
            s.farmCount[3] = 16777;  // 2147456000 per second
        });
        // 16777 × 128000 = 2147456000 per second. Another Harvester would make 2147584000, past
        // 2147483647, so it is refused.
        f.buy(Producer::Harvester);
        QCOMPARE(f.boxes.size(), size_t(2));
        QCOMPARE(f.boxes[1].title, QStringLiteral("Too many"));
        QCOMPARE(f.state().farmCount[3], int16_t(16777));
        // A Maze's 400 gives 2147456400, which stays within 2147483647.
        f.buy(Producer::Maze);  // 400 more still fit
        QCOMPARE(f.boxes.size(), size_t(2));
        QCOMPARE(f.state().farmCount[2], int16_t(1));
        QCOMPARE(perSecond(), QStringLiteral(" 2147456400 per second"));
    }

    void aTickRepaintsOnlyTheCounter() {
        // Only the counter's caption changes on a tick; its neighbours, whose
        // boxes touch it, keep their pixels.
        f.newGame();
        f.setState([](GameState& s) { s.farmCount = {10, 5, 3, 2, 0}; });

        // Counts paint events per object name and never swallows them. Labels without a name all
        // share the empty key.
        struct PaintCounter : QObject {
            std::map<QString, int> paints;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Paint) ++paints[o->objectName()];
                return false;
            }
        } paints;
        const QList<QLabel*> labels = f.widget(QStringLiteral("gameLayer"))->findChildren<QLabel*>();
        QVERIFY(labels.size() > 20);
        for (QLabel* l : labels) l->installEventFilter(&paints);
        f.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
        // The title label's first paint shows that the window has drawn its first frame. The short
        // wait and the clear then start the count from a settled window.
        QTRY_VERIFY(paints.paints[QStringLiteral("collectedTitle")] > 0);  // the first frame
        QTest::qWait(20);
        paints.paints.clear();

        for (int tick = 1; tick <= 5; ++tick) {
            const QString before = counter();
            // Each step is one tick of 0.02 s. At 10 + 100 + 1200 + 256000 = 257310 per second it
            // adds about 5146, so the counter caption must change.
            f.run(0.02, 0.02);
            QVERIFY(counter() != before);
            // Every tick has to cost exactly one repaint of the counter.
            QTRY_COMPARE(paints.paints[QStringLiteral("counter")], tick);
        }
        QTest::qWait(20);
        // Any other label that was painted during the ticks fails the test and is named in the
        // message.
        for (const auto& [name, n] : paints.paints)
            if (name != QLatin1String("counter")) QVERIFY2(n == 0, qPrintable(name + " repainted"));
    }

    void fileQuitOnTheStartScreen() {
        // Quitting from the start screen must close the window without asking anything.
        expectQuitBy([this] { f.action(QStringLiteral("quitAction"))->trigger(); });
    }
    void ctrlQDuringPlay() {
        expectQuitBy([this] {
            // Ctrl+Q is pressed during play, after New game has hidden the start screen.
            f.newGame();
            QTest::keyClick(f.w.get(), Qt::Key_Q, Qt::ControlModifier);
        });
    }
    void closeBox() {
        expectQuitBy([this] { f.w->close(); });
    }
};

// QTEST_MAIN builds the application that expectQuitBy runs. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestWindowPlay)
#include "tst_window_play.moc"
