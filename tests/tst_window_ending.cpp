// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The alien ending, the erase button, and the Help menu's boxes.
#include <QtTest>

#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>

#include <numeric>

#include "window_fixture.h"

using namespace vusk;

// Each test gets a window that init creates and shows, with the production timer running, and a
// new temporary folder. The fixture's clock `now`, queued file `choices` and box `answers`, and
// recorded `boxes` let the tests set the time and answer the window's questions. cleanup destroys
// the window first, then the folder with whatever the test left in it.
class TestWindowEnding : public QObject {
    Q_OBJECT

    WindowFixture f;
    // Made anew in each init, so one test's saves and deletions cannot reach the next.
    std::unique_ptr<QTemporaryDir> dir;

    QLabel* caption(int i) const { return f.label(QStringLiteral("storyCaption%1").arg(i)); }
    QPushButton* eraseButton() const { return f.button(QStringLiteral("eraseButton")); }
    QTimer* endingTimer() const { return f.timer(QStringLiteral("endingTimer")); }

    // The story's captions the player can see, top to bottom.
    std::vector<int> shown() const {
        // isVisibleTo(ending) asks whether a caption shows whenever the ending frame does, apart
        // from the frame's own visibility.
        const QWidget* ending = f.widget(QStringLiteral("ending"));
        std::vector<int> result;
        for (int i = 0; i < kStoryCaptions; ++i)
            if (caption(i)->isVisibleTo(ending)) result.push_back(i);
        return result;
    }

    void buyUfo() {
        // Exactly the UFO's price; ufoNeedsItsFullPrice shows that half a vusk less is refused.
        f.setState([](GameState& s) { s.collected = 5e9; });
        f.buy(Producer::Ufo);
    }

    // The ending timer's own event, at a moment of the fake clock.
    void fireAt(double seconds) {
        // fire runs the timer's handler at once instead of waiting; setting now first makes the
        // handler see that moment.
        f.now = seconds;
        f.fire(QStringLiteral("endingTimer"));
    }

    // The whole story at once: the clock moves past every caption's time and
    // each event of the timer comes, until the erase button shows.
    void playEnding() {
        f.now += 3600;
        // The bound keeps an ending that never finishes from looping forever; the check below then
        // fails.
        for (int i = 0; i <= kStoryCaptions && eraseButton()->isHidden(); ++i) f.fire(QStringLiteral("endingTimer"));
        QVERIFY(eraseButton()->isVisible());
    }

    // Plays the story to its end and presses the erase button there.
    void eraseAtTheEnd() {
        playEnding();
        eraseButton()->click();
        // Pressing erase closes the window.
        QVERIFY(!f.w->isVisible());
    }

    QString other() const { return dir->filePath("other.txt"); }

    // With a vusk_save.txt in the current folder that the player never
    // picked, and other.txt, which is no save: after `before` and the whole
    // ending, the erase button closes the window and leaves both.
    void expectEraseKeeps(const std::function<void()>& before) {
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir->path()));
        // vusk_save.txt is the name the save dialog proposes in the current folder
        // (eraseAfterACancelledSave checks this); it must stay, since the player never picked it.
        for (const auto& [name, text] : {std::pair{"vusk_save.txt", "keep me"}, std::pair{"other.txt", "not a save"}}) {
            QFile file(dir->filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        before();
        buyUfo();
        eraseAtTheEnd();
        QVERIFY(QFile::exists(dir->filePath("vusk_save.txt")));
        QVERIFY(QFile::exists(other()));
        QDir::setCurrent(previous);
    }

    void expectBox(const Box& box, QMessageBox::Icon icon, const QString& title, const QString& text,
                   QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
        QCOMPARE(box.icon, icon);
        QCOMPARE(box.title, title);
        QCOMPARE(box.text, text);
        QCOMPARE(box.buttons, buttons);
        QCOMPARE(box.defaultButton, defaultButton);
    }

private slots:
    void init() {
        f.create();
        // Started here so that tests can see the UFO purchase stop it, or a refused purchase leave
        // it running.
        f.timer(QStringLiteral("productionTimer"))->start();
        f.w->show();
        // The window must be on screen for the visibility, focus and childAt checks.
        QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
        dir = std::make_unique<QTemporaryDir>();
    }
    void cleanup() {
        // The window goes before the folder it may have saved into.
        f.w.reset();
        dir.reset();
    }

    void ufoNeedsItsFullPrice() {
        f.newGame();
        // Half a vusk short of the 5e9 price: refused with one box, no ending, production still
        // running.
        f.setState([](GameState& s) { s.collected = 5e9 - 0.5; });
        f.purchase(Producer::Ufo)->click();
        QCOMPARE(f.boxes.size(), size_t(1));
        QCOMPARE(f.boxes[0].title, QStringLiteral("Not enough vusk"));
        QVERIFY(!f.endingShown());
        QVERIFY(f.timer(QStringLiteral("productionTimer"))->isActive());
    }

    void startingTheEnding() {
        f.newGame();
        f.setState([](GameState& s) {
            s.farmCount[0] = 3;
            s.collected = 5e9;
        });
        // One tick so that the counter and the per-second label show the state set above before
        // the purchase.
        f.tick();
        const QString counter = f.text(QStringLiteral("counter"));
        const QString ufoCount = f.count(Producer::Ufo)->text();
        const GameState before = f.state();
        f.purchase(Producer::Ufo)->click();

        QVERIFY(f.boxes.empty());
        QVERIFY(!f.timer(QStringLiteral("productionTimer"))->isActive());
        for (const char* name : {"fileMenu", "purchaseMenu", "helpMenu"})
            QVERIFY(!f.menu(QLatin1String(name))->menuAction()->isEnabled());
        QVERIFY(f.widget(QStringLiteral("ending"))->isVisible());
        QVERIFY(shown().empty());
        QVERIFY(!eraseButton()->isVisible());
        QVERIFY(endingTimer()->isActive());
        QCOMPARE(endingTimer()->interval(), 1800);
        QCOMPARE(f.state(), before);  // nothing paid, no UFO counted
        QCOMPARE(f.count(Producer::Ufo)->text(), ufoCount);
        // The UFO's price label keeps "k5B" and the per-second label still counts the three
        // producers: the purchase changed nothing on display.
        QCOMPARE(f.price(Producer::Ufo)->text(), QStringLiteral("k5B"));
        QCOMPARE(f.text(QStringLiteral("perSecond")), QStringLiteral(" 3 per second"));
        // The ending frame is what the player sees, everywhere.
        QWidget* top = f.widget(QStringLiteral("client"))->childAt(f.purchase(Producer::Cob)->geometry().center());
        QWidget* ending = f.widget(QStringLiteral("ending"));
        QVERIFY(top == ending || ending->isAncestorOf(top));

        // Production has stopped: time passes, the amount stays.
        f.now += 1;
        // A real 60 ms wait, with the clock a second on, gives any pending production event the
        // chance to run.
        QTest::qWait(60);
        QCOMPARE(f.state().collected, before.collected);
        QCOMPARE(f.text(QStringLiteral("counter")), counter);
    }

    void revealSequence() {
        // Each event when due, counted from the purchase; the timer may wake
        // a little early, and then waits out the rest.
        const double bought = f.now;
        f.setState([](GameState& s) {
            s.farmCount[0] = 3;
            s.collected = 5e9;
        });
        const QString counter = f.text(QStringLiteral("counter"));
        f.buy(Producer::Ufo);
        // Due times in ms after the purchase: nine captions, then the erase button at 50.8 s; the
        // gaps are 1.8, 8, 8, 5, 4, 8, 11, 1, 1 and 3 s.
        const std::vector<int> dueMs = {1800, 9800, 17800, 22800, 26800, 34800, 45800, 46800, 47800, 50800};
        for (size_t step = 0; step < dueMs.size(); ++step) {
            const double due = bought + dueMs[step] / 1000.0;
            // At 2 ms early nothing new shows, and the timer is set again for just the 2 ms left.
            fireAt(due - 0.002);
            QCOMPARE(shown().size(), step);
            QCOMPARE(endingTimer()->interval(), 2);
            fireAt(due);
            // The tenth event shows the erase button instead of a caption, so it is checked after
            // the loop.
            if (step < 9) {
                std::vector<int> expected(step + 1);
                std::iota(expected.begin(), expected.end(), 0);
                QCOMPARE(shown(), expected);
                QVERIFY(endingTimer()->isActive());
                QVERIFY(!eraseButton()->isVisible());
                // cinematicStep counts the captions shown so far.
                QCOMPARE(f.state().cinematicStep, int16_t(step + 1));
            }
        }
        QCOMPARE(shown().size(), size_t(9));
        QVERIFY(eraseButton()->isVisible());
        QVERIFY(!endingTimer()->isActive());
        // Fifty seconds went by on the clock; the producers earned nothing.
        QCOMPARE(f.text(QStringLiteral("counter")), counter);
        QCOMPARE(f.state().collected, 5e9);
        // Caption 7 reads 0 while collected stays 5e9: the caption's text does not follow the
        // amount.
        QCOMPARE(caption(7)->text(), QStringLiteral("TOTAL VUSK: 0"));
        QVERIFY(caption(8)->font().bold());
        // Focus goes to the erase button when it appears.
        QCOMPARE(QApplication::focusWidget(), eraseButton());
    }

    void lateEventsDoNotAddUp() {
        const double bought = f.now;
        buyUfo();
        fireAt(bought + 1.8 + 0.030);  // the first event comes 30 ms late
        QCOMPARE(shown().size(), size_t(1));
        // 7970 ms are left; the timer wakes early by what the system may add to such a wait.
        QCOMPARE(endingTimer()->interval(), 7970 - 8);
        // The 30 ms delay did not move the schedule: 2 ms before 9.8 s there is still nothing new.
        fireAt(bought + 9.8 - 0.002);  // the second is still due at 9.8 s
        QCOMPARE(shown().size(), size_t(1));
        fireAt(bought + 9.8);
        QCOMPARE(shown().size(), size_t(2));
        // Only one caption shows per event even with two overdue; an interval of 0 brings the next
        // one at once.
        fireAt(bought + 60);  // a stall past the next two: each comes at once
        QCOMPARE(shown().size(), size_t(3));
        QCOMPARE(endingTimer()->interval(), 0);
    }

    void realTimerRunsTheStory() {
        // The whole story on the real timer: once the first event comes, the
        // clock is past every caption's time, so each next one comes at once.
        buyUfo();
        // With the clock an hour on, every real timer event finds its caption overdue; QTRY waits
        // up to 5 s of real time.
        f.now += 3600;
        QTRY_VERIFY_WITH_TIMEOUT(eraseButton()->isVisible(), 5000);
        QCOMPARE(shown().size(), size_t(9));
        QVERIFY(!endingTimer()->isActive());
    }

    void theEndingCannotBeDisturbed() {
        const double bought = f.now;
        buyUfo();
        // Two captions shown and the timer waiting for the third before everything is tried.
        fireAt(bought + 1.8);
        fireAt(bought + 9.8);
        const GameState before = f.state();
        const int interval = endingTimer()->interval();

        // Every menu item, and the shortcuts of File's.
        for (const char* name : {"fileMenu", "purchaseMenu", "helpMenu"})
            for (QAction* item : f.menu(QLatin1String(name))->actions()) item->trigger();
        // None of these may save, load or quit while the ending runs.
        QTest::keyClick(f.w.get(), Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(f.w.get(), Qt::Key_L, Qt::ControlModifier);
        QTest::keyClick(f.w.get(), Qt::Key_Q, Qt::ControlModifier);
        // The covered buttons, with the mouse and from the keyboard.
        f.purchase(Producer::Ufo)->click();
        f.purchase(Producer::Cob)->click();
        f.button(QStringLiteral("loadGameButton"))->click();
        // Ten Tab presses, each followed by Space and Return on whatever holds focus, try to reach
        // the covered controls from the keyboard.
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(f.w.get(), Qt::Key_Tab);
            if (QWidget* focus = QApplication::focusWidget()) {
                QTest::keyClick(focus, Qt::Key_Space);
                QTest::keyClick(focus, Qt::Key_Return);
            }
        }

        QVERIFY(f.w->isVisible());
        QVERIFY(f.boxes.empty());
        QVERIFY(f.modes.empty());  // no file dialog
        QCOMPARE(f.state(), before);
        QCOMPARE(shown(), (std::vector<int>{0, 1}));
        QVERIFY(endingTimer()->isActive());
        // An unchanged interval shows that nothing restarted the timer.
        QCOMPARE(endingTimer()->interval(), interval);
        for (Producer p : kAllProducers) QVERIFY(!f.purchase(p)->isEnabled());
        QVERIFY(!f.button(QStringLiteral("newGameButton"))->isEnabled());
    }

    void eraseAConfirmedSaveFile() {
        const QString path = dir->filePath("mine.txt");
        // A file picked in the save dialog counts as confirmed, so erase deletes it without
        // asking.
        f.choices = {path};
        f.save();
        QVERIFY(QFile::exists(path));
        buyUfo();
        playEnding();
        const size_t boxes = f.boxes.size();
        eraseButton()->click();
        QVERIFY(!QFile::exists(path));
        QVERIFY(!f.w->isVisible());
        QCOMPARE(f.boxes.size(), boxes);  // no question, no message
    }

    void eraseAfterALoad() {
        // A save file from an earlier session, loaded in this one.
        const QString path = dir->filePath("loaded.txt");
        // A separate window saves the file, so f knows it only through its own load.
        WindowFixture earlier;
        earlier.create();
        earlier.choices = {path};
        earlier.save();
        QVERIFY(QFile::exists(path));

        QVERIFY(f.loadFrom(path));
        buyUfo();
        eraseAtTheEnd();
        QVERIFY(!QFile::exists(path));
    }

    void eraseWithNoDialogEverConfirmed() {
        // No file dialog ever used: erase must keep both files.
        expectEraseKeeps([] {});
    }
    void eraseAfterACancelledSave() {
        expectEraseKeeps([this] {
            f.choices = {other()};
            f.save();  // a real save into other.txt, then a cancelled one
            f.save();
            // Only the real save shows a box, and other.txt must survive the erase, so the cancel
            // leaves no file to delete.
            QCOMPARE(f.boxes.size(), size_t(1));
            // The cancelled dialog proposed vusk_save.txt, not other.txt, which was just saved to.
            QCOMPARE(f.proposed.last(), dir->filePath("vusk_save.txt"));
        });
    }
    void eraseAfterARefusedLoad() {
        // other.txt holds no save, so the load is refused and leaves nothing to erase.
        expectEraseKeeps([this] { QVERIFY(!f.loadFrom(other())); });
    }
    void eraseAfterAFailedSave() {
        expectEraseKeeps([this] {
            // A path inside a regular file cannot be created, so the save fails.
            f.choices = {other() + "/inside.txt"};
            f.save();
            QCOMPARE(f.boxes.back().title, QStringLiteral("Save failed"));
        });
    }

    void eraseDeletesTheLastFileUsed_data() {
        QTest::addColumn<bool>("saveFails");  // what fails last: a save, or else a load
        QTest::newRow("then a refused load") << false;
        QTest::newRow("then a failed save") << true;
    }
    void eraseDeletesTheLastFileUsed() {
        // Both rows end in a failure after two good loads; erase must then delete b, the last file
        // loaded, and leave a and c.
        QFETCH(bool, saveFails);
        const QString a = dir->filePath("a.txt"), b = dir->filePath("b.txt"), c = dir->filePath("c.txt");
        // The dialogs of the two saves below get a and b in turn.
        f.choices = {a, b};
        f.save();
        f.save();
        QFile junk(c);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a save");
        junk.close();

        // Load a, load b, then fail on c.
        QVERIFY(f.loadFrom(a));
        QVERIFY(f.loadFrom(b));
        // c holds no save: loading it fails, and saving to a path inside it fails as well.
        if (saveFails) {
            f.choices = {c + "/inside.txt"};
            f.save();
        } else {
            QVERIFY(!f.loadFrom(c));
        }
        QCOMPARE(f.boxes.back().title, saveFails ? QStringLiteral("Save failed") : QStringLiteral("Load failed"));

        buyUfo();
        eraseAtTheEnd();
        QVERIFY(!QFile::exists(b));
        QVERIFY(QFile::exists(a));
        QVERIFY(QFile::exists(c));
    }

    void eraseCopesWithAFileThatIsGone() {
        const QString path = dir->filePath("gone.txt");
        f.choices = {path};
        f.save();
        // Removed behind the window's back; erase must still close it.
        QVERIFY(QFile::remove(path));
        buyUfo();
        eraseAtTheEnd();

        // And with one it may not delete: the window closes all the same.
        f.create();
        f.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
        QVERIFY(QDir(dir->path()).mkdir("locked"));
        const QString locked = dir->filePath("locked/save.txt");
        f.choices = {locked};
        f.save();
        QVERIFY(QFile::exists(locked));
        // The owner may read and enter the folder but not write to it, so deleting the save inside
        // fails on POSIX systems; the rights are given back afterwards so the temporary folder can
        // be removed.
        QFile::setPermissions(dir->filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
        buyUfo();
        eraseAtTheEnd();
        QFile::setPermissions(dir->filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void closeBoxAtTheEndDeletesNothing() {
        const QString path = dir->filePath("kept.txt");
        f.choices = {path};
        f.save();
        buyUfo();
        playEnding();
        // close() returning true means the window let itself close; the saved file must remain.
        QVERIFY(f.w->close());
        QVERIFY(QFile::exists(path));
    }

    // ---- Help ----

    void about() {
        f.action(QStringLiteral("aboutAction"))->trigger();
        // One box, with no icon, only OK and no default button.
        QCOMPARE(f.boxes.size(), size_t(1));
        const Box& box = f.boxes[0];
        QCOMPARE(box.title, QStringLiteral("About vusk sandwich"));
        QVERIFY(box.text.startsWith(
            QStringLiteral("Vusk sandwich is a production by vusk. To learn more, visit our website: ")));
        QVERIFY(box.text.endsWith(QStringLiteral("example.org/")));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.defaultButton, QMessageBox::NoButton);
    }

    void seekHelp_data() {
        using B = QMessageBox;
        QTest::addColumn<QList<B::StandardButton>>("answers");
        QTest::addColumn<int>("seriously");  // how many "Seriously, seek help." boxes
        QTest::addColumn<bool>("noEscape");
        // Abort ends it after one box; four Retries then Ignore make five boxes; five Retries
        // bring a sixth, different box, whatever is answered there.
        QTest::newRow("abort") << QList<B::StandardButton>{B::Abort} << 1 << false;
        QTest::newRow("retry four times, ignore")
            << QList<B::StandardButton>{B::Retry, B::Retry, B::Retry, B::Retry, B::Ignore} << 5 << false;
        QTest::newRow("retry five times, OK")
            << QList<B::StandardButton>{B::Retry, B::Retry, B::Retry, B::Retry, B::Retry, B::Ok} << 5 << true;
        QTest::newRow("retry five times, cancel")
            << QList<B::StandardButton>{B::Retry, B::Retry, B::Retry, B::Retry, B::Retry, B::Cancel} << 5 << true;
    }
    void seekHelp() {
        QFETCH(QList<QMessageBox::StandardButton>, answers);
        QFETCH(int, seriously);
        QFETCH(bool, noEscape);
        for (int round = 0; round < 2; ++round) {  // a new choice starts over
            f.boxes.clear();
            // Each box takes the next queued answer; all of them must be used up, as checked at
            // the end.
            f.answers.assign(answers.begin(), answers.end());
            f.action(QStringLiteral("seekHelpAction"))->trigger();
            // The "Seriously" boxes, plus one "no escape" box after five Retries.
            QCOMPARE(f.boxes.size(), size_t(seriously + (noEscape ? 1 : 0)));
            for (int i = 0; i < seriously; ++i)
                expectBox(f.boxes[size_t(i)], QMessageBox::Critical, QStringLiteral("?"),
                          QStringLiteral("Seriously, seek help."),
                          QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Retry);
            if (noEscape)
                expectBox(f.boxes.back(), QMessageBox::Critical, QStringLiteral("..."),
                          QStringLiteral("There's no escape."), QMessageBox::Ok | QMessageBox::Cancel,
                          QMessageBox::Cancel);
            QVERIFY(f.answers.empty());
        }
    }

    // The boxes the window asks for, as the player gets them.
    void messageBoxesAsBuilt_data() {
        using B = QMessageBox;
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<QList<int>>("onScreen");  // answers of the buttons, left to right
        QTest::addColumn<int>("enter");            // the answer Enter gives
        QTest::addColumn<int>("escape");           // the answer Escape gives
        QTest::newRow("OK only") << int(B::NoIcon) << int(B::Ok) << int(B::NoButton) << QList<int>{B::Ok} << int(B::Ok)
                                 << int(B::Ok);
        // Escape on the Abort/Retry/Ignore box answers Abort; Enter gives the default, Retry.
        QTest::newRow("seriously") << int(B::Critical) << int(B::Abort | B::Retry | B::Ignore) << int(B::Retry)
                                   << QList<int>{B::Abort, B::Retry, B::Ignore} << int(B::Retry) << int(B::Abort);
        // Cancel is both the default answer and the Escape answer.
        QTest::newRow("no escape") << int(B::Critical) << int(B::Ok | B::Cancel) << int(B::Cancel)
                                   << QList<int>{B::Ok, B::Cancel} << int(B::Cancel) << int(B::Cancel);
        QTest::newRow("saved") << int(B::Information) << int(B::Ok) << int(B::NoButton) << QList<int>{B::Ok}
                               << int(B::Ok) << int(B::Ok);
    }
    void messageBoxesAsBuilt() {
        QFETCH(int, icon);
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(QList<int>, onScreen);
        QFETCH(int, enter);
        QFETCH(int, escape);
        // The text contains "<b>" to check that it shows as plain text, not markup.
        const MessageBoxRequest request{QMessageBox::Icon(icon), QStringLiteral("title"), QStringLiteral("prompt <b>"),
                                        QMessageBox::StandardButtons(buttons),
                                        QMessageBox::StandardButton(defaultButton)};
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            // A new box for each key, because one keypress closes it.
            auto box = BuildMessageBox(request, f.w.get());
            QCOMPARE(box->windowTitle(), QStringLiteral("title"));
            QCOMPARE(box->text(), QStringLiteral("prompt <b>"));
            QCOMPARE(box->textFormat(), Qt::PlainText);
            QCOMPARE(int(box->icon()), icon);
            box->open();
            // Once the box is on screen, its buttons have positions to sort by.
            QVERIFY(QTest::qWaitForWindowExposed(box.get()));

            QList<QAbstractButton*> sorted = box->buttons();
            // Sorted by screen position, because buttons() need not list them left to right.
            std::sort(sorted.begin(), sorted.end(), [](QAbstractButton* a, QAbstractButton* b) {
                return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
            });
            QList<int> answers;
            // vuskAnswer is the property BuildMessageBox puts on each button, holding its answer.
            for (QAbstractButton* b : sorted) answers << b->property("vuskAnswer").toInt();
            QCOMPARE(answers, onScreen);

            QTest::keyClick(box.get(), key);
            QTRY_VERIFY(!box->isVisible());
            // AnswerOf reads which answer the closed box gave.
            QCOMPARE(int(AnswerOf(*box)), key == Qt::Key_Return ? enter : escape);
        }
    }
};

// Widgets need a QApplication, which QTEST_MAIN creates.
QTEST_MAIN(TestWindowEnding)
#include "tst_window_ending.moc"
