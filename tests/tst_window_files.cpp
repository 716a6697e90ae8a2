// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading through the window: the dialog, the file, the messages,
// and never losing a game or a file.
#include <QtTest>

#include <QFile>
#include <QMessageBox>
#include <QMetaEnum>
#include <QTemporaryDir>

#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

#include "fresh_game.h"
#include "savefile/savefile.h"
#include "window/files.h"
#include "window_fixture.h"

using namespace vusk;
using Mode = SaveLoadDialog::Mode;

namespace {

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every label that shows the game, as the player reads them.
QStringList Labels(const WindowFixture& f) {
    QStringList texts{f.text(QStringLiteral("counter")), f.text(QStringLiteral("perSecond"))};
    for (Producer p : kAllProducers) texts << f.price(p)->text() << f.count(p)->text();
    return texts;
}

// A message box in one line, so that a wrong one shows whole in a failure.
QString Describe(const Box& box) {
    const QMetaEnum icons = QMetaEnum::fromType<QMessageBox::Icon>();
    const QMetaEnum buttons = QMetaEnum::fromType<QMessageBox::StandardButtons>();
    return QStringLiteral("%1 \"%2\": \"%3\", buttons %4, default %5")
        .arg(QLatin1String(icons.valueToKey(box.icon)), box.title, box.text,
             QLatin1String(buttons.valueToKeys(int(box.buttons))),
             QLatin1String(buttons.valueToKey(box.defaultButton)));
}
// The plain OK box the window tells of a save or a load with.
QString OkBox(QMessageBox::Icon icon, const QString& title, const QString& text) {
    return Describe({icon, title, text, QMessageBox::Ok, QMessageBox::NoButton});
}
const QString kSaved = OkBox(QMessageBox::Information, QStringLiteral("Game saved"), QStringLiteral("Game saved."));
const QString kSaveFailed =
    OkBox(QMessageBox::Critical, QStringLiteral("Save failed"), QStringLiteral("The game could not be saved."));
const QString kLoadFailed = OkBox(QMessageBox::Critical, QStringLiteral("Load failed"),
                                  QStringLiteral("The game could not be loaded from that file."));

#ifdef Q_OS_UNIX
// Opens the pipe for writing and closes it again: a reader blocked in
// opening it wakes up and reads the end of the file.
void WakeReader(const QString& fifo) {
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
}

// Wakes a reader blocked on the pipe after a few seconds unless dismissed
// first, so that a read that waits for a writer fails its test instead of
// hanging it.
class Rescue {
public:
    explicit Rescue(const QString& fifo)
        : thread_([this, fifo] {
              std::unique_lock lock(mutex_);
              if (!dismissed_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; })) {
                  rescued_ = true;
                  WakeReader(fifo);
              }
          }) {}
    ~Rescue() { dismiss(); }
    // True when the reader had to be woken.
    bool dismiss() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        dismissed_.notify_one();
        if (thread_.joinable()) thread_.join();
        return rescued_;
    }

private:
    std::mutex mutex_;
    std::condition_variable dismissed_;
    bool done_ = false;
    bool rescued_ = false;
    std::thread thread_;  // last, so that it starts after the rest exists
};
#endif

}  // namespace

class TestWindowFiles : public QObject {
    Q_OBJECT

    WindowFixture f;
    std::unique_ptr<QTemporaryDir> dir;
    const QByteArray old = QByteArray(kFreshFile).replace(" 100 ", " 777 ");  // a save already there

    QString path(const QString& name) const { return dir->filePath(name); }
    // What the first dialog proposes with the fixture's folders.
    static QString first() { return WindowFixture::kStart + QStringLiteral("/vusk_save.txt"); }

    // What the next File, Load proposes, the dialog cancelled: the file the
    // game last chose, as far as the player can tell.
    QString nextLoadProposes() {
        const qsizetype before = f.proposed.size();
        f.load();
        return f.proposed.size() == before + 1 ? f.proposed.last() : QStringLiteral("no dialog came");
    }

    // Saves to `target`, which must fail with the message and leave nothing
    // behind next to it.
    void expectSaveFails(const QString& target) {
        f.choices = {target};
        f.save();
        QCOMPARE(f.boxes.size(), size_t(1));
        QCOMPARE(Describe(f.boxes[0]), kSaveFailed);
        const QStringList left = QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(left.size() <= 1, qPrintable(left.join(' ')));
    }

private slots:
    void init() {
        f.create();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }
    void cleanup() {
        f.w.reset();
        dir.reset();
    }

    void saveFreshGame() {
        f.choices = {path("fresh.txt")};
        f.save();
        QCOMPARE(f.modes, std::vector<Mode>{Mode::Save});
        QCOMPARE(f.proposed, QStringList{first()});
        QCOMPARE(Read(path("fresh.txt")), QByteArray(kFreshFile));
        QCOMPARE(f.boxes.size(), size_t(1));
        QCOMPARE(Describe(f.boxes[0]), kSaved);
        QCOMPARE(nextLoadProposes(), path("fresh.txt"));

        // The next save proposes the plain name again, in the last file's folder.
        f.choices = {path("again.txt")};
        f.save();
        QCOMPARE(f.proposed.last(), path("vusk_save.txt"));
    }

    void cancelledSave() {
        f.setState([](GameState& s) { s.collected = 7; });
        f.choices = {path("first.txt")};
        f.save();
        f.boxes.clear();
        f.save();  // cancelled
        QVERIFY(f.boxes.empty());
        QCOMPARE(nextLoadProposes(), path("vusk_save.txt"));
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"first.txt"});
        QVERIFY(!QFile::exists(QStringLiteral("vusk_save.txt")));
    }

    void nameWithoutExtensionGetsTxt() {
        f.choices = {path("mygame")};
        f.save();
        QVERIFY(QFile::exists(path("mygame.txt")));
        QVERIFY(!QFile::exists(path("mygame")));
        QCOMPARE(nextLoadProposes(), path("mygame.txt"));
    }

    void saveAndLoadRoundTrip() {
        f.newGame();
        f.purchase(Producer::Cob)->click();
        f.purchase(Producer::Cob)->click();
        f.now += 10;
        f.tick();
        const GameState saved = f.state();
        f.choices = {path("two cobs.txt")};
        f.save();

        // A different game in another window takes the saved one back.
        WindowFixture g;
        g.create();
        g.choices = {path("two cobs.txt")};
        const double lastTick = g.state().lastTick;
        g.button(QStringLiteral("loadGameButton"))->click();
        QVERIFY(!g.startScreenShown());
        QCOMPARE(g.proposed.last(), first());
        QCOMPARE(g.state().farmCount, saved.farmCount);
        QCOMPARE(g.state().farmPrice[0], 24.2);
        QCOMPARE(g.state().collected, saved.collected);
        QCOMPARE(g.state().lastTick, lastTick);
        QCOMPARE(g.price(Producer::Cob)->text(), QStringLiteral("k24"));
        QCOMPARE(g.count(Producer::Cob)->text(), QStringLiteral(" 2x"));
        QCOMPARE(g.count(Producer::Field)->text(), QStringLiteral(" 0x"));
        QCOMPARE(g.text(QStringLiteral("perSecond")), QStringLiteral(" 2 per second"));
        QCOMPARE(g.text(QStringLiteral("counter")), f.text(QStringLiteral("counter")));
        QVERIFY(g.boxes.empty());

        // The next load proposes that path again.
        g.load();
        QCOMPARE(g.proposed.last(), path("two cobs.txt"));
    }

    void freshSaveLoadsAsFresh() {
        f.choices = {path("fresh.txt")};
        f.save();
        f.setState([](GameState& s) { s.collected = 1; });  // something a load must undo
        QVERIFY(f.loadFrom(path("fresh.txt")));
        GameState fresh = FreshGame();
        fresh.lastTick = f.state().lastTick;
        QCOMPARE(f.state(), fresh);
        for (Producer p : kAllProducers) QCOMPARE(f.count(p)->text(), QStringLiteral(" 0x"));
        QCOMPARE(f.price(Producer::Ufo)->text(), QStringLiteral("k5B"));
        QCOMPARE(f.text(QStringLiteral("counter")), QStringLiteral(" 100"));
    }

    void proposedNames() {
        QCOMPARE(nextLoadProposes(), first());
        f.choices = {path("a.txt")};
        f.save();
        QCOMPARE(nextLoadProposes(), path("a.txt"));
        QCOMPARE(nextLoadProposes(), path("a.txt"));  // a cancelled load keeps it
        f.save();                                     // cancelled
        QCOMPARE(nextLoadProposes(), path("vusk_save.txt"));
    }

    void firstSaveFolder_data() {
        // Folders inside the test's folder; documents "" when the system names none.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("install");
        QTest::addColumn<QString>("documents");
        QTest::addColumn<QStringList>("readOnly");
        QTest::addColumn<QString>("expected");
        const QStringList none;
        QTest::newRow("start folder") << "start"
                                      << "game"
                                      << "docs" << none << "start";
        QTest::newRow("no game folder known") << "start"
                                              << ""
                                              << "docs" << none << "start";
        QTest::newRow("read-only start folder") << "start"
                                                << "game"
                                                << "docs" << QStringList{"start"} << "docs";
        QTest::newRow("started in the game's folder") << "game"
                                                      << "game"
                                                      << "docs" << none << "docs";
        QTest::newRow("the game's folder spelt otherwise") << "game/../game/."
                                                           << "game"
                                                           << "docs" << none << "docs";
        QTest::newRow("no documents folder") << "game"
                                             << "game"
                                             << "missing" << none << "home";
        QTest::newRow("the system names none") << "game"
                                               << "game"
                                               << "" << none << "home";
        QTest::newRow("read-only documents") << "start"
                                             << "game"
                                             << "docs" << QStringList{"start", "docs"} << "home";
    }
    void firstSaveFolder() {
        QFETCH(QString, start);
        QFETCH(QString, install);
        QFETCH(QString, documents);
        QFETCH(QStringList, readOnly);
        QFETCH(QString, expected);
        for (const char* name : {"start", "game", "docs", "home"}) QVERIFY(QDir(dir->path()).mkdir(name));
        auto in = [this](const QString& name) { return name.isEmpty() ? QString() : path(name); };
        const SaveFolders folders{in(start), in(install), in(documents), path("home"), [&](const QString& folder) {
                                      return !readOnly.contains(QFileInfo(folder).fileName());
                                  }};
        QCOMPARE(FirstSaveFolder(folders), path(expected));
    }

    void firstDialogsAvoidAFolderThePlayerCannotWriteIn() {
        WindowFixture g;
        g.folders->writable = [](const QString& folder) { return folder != WindowFixture::kStart; };
        g.create();
        g.load();                                                                 // cancelled
        g.save();                                                                 // cancelled
        const QString home = g.folders->home + QStringLiteral("/vusk_save.txt");  // documents is not on disk
        // The second dialog proposes the first one's folder made absolute,
        // which on Windows gives the made-up folder a drive.
        QCOMPARE(g.proposed, (QStringList{home, QFileInfo(home).absoluteFilePath()}));
    }

    void canWriteInFolder() {
        Write(path("file"), "x");
        QVERIFY(CanWriteInFolder(dir->path()));
        QVERIFY(!CanWriteInFolder(path("missing")));
        QVERIFY(!CanWriteInFolder(path("file")));
        QVERIFY(!CanWriteInFolder(QString()));
        QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"file"});  // no probe left behind

        QVERIFY(QDir(dir->path()).mkdir("ro"));
        QVERIFY(QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::ExeOwner));
        const bool binds = !QFile(path("ro/x")).open(QIODevice::WriteOnly);
        const bool writable = CanWriteInFolder(path("ro"));
        QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!binds) QSKIP("a read-only folder takes files from this user (the superuser; Windows)");
        QVERIFY(!writable);
    }

    // The window's own folders: the working folder at its creation, the
    // test program's folder, and the home and documents folders from HOME.
    void firstFolderFromTheRealFolders() {
#ifndef Q_OS_UNIX
        QSKIP("the home folder follows HOME on Unix only");
#else
        struct Restore {
            QString cwd = QDir::currentPath();
            QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
            ~Restore() {
                QDir::setCurrent(cwd);
                qputenv("HOME", home);
                if (config.isEmpty())
                    qunsetenv("XDG_CONFIG_HOME");
                else
                    qputenv("XDG_CONFIG_HOME", config);
            }
        } restore;
        for (const char* name : {"home", "start", "ro"}) QVERIFY(QDir(dir->path()).mkdir(name));
        qputenv("HOME", QFile::encodeName(path("home")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("home/.config")));
        WindowFixture g;
        g.folders.reset();
        auto firstProposal = [&g](const QString& workingFolder) {
            if (!QDir::setCurrent(workingFolder)) return QStringLiteral("cannot enter ") + workingFolder;
            g.create();
            g.save();  // cancelled
            return g.proposed.value(0);
        };

        QCOMPARE(firstProposal(path("start")), path("start/vusk_save.txt"));
        const QString game = QCoreApplication::applicationDirPath();
        QCOMPARE(firstProposal(game), path("home/vusk_save.txt"));
        QVERIFY(QDir(path("home")).mkdir("Documents"));
        QCOMPARE(firstProposal(game), path("home/Documents/vusk_save.txt"));

        QVERIFY(QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::ExeOwner));
        const bool binds = !QFile(path("ro/x")).open(QIODevice::WriteOnly);
        const QString proposal = firstProposal(path("ro"));
        QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!binds) QSKIP("a read-only folder takes files from the superuser");
        QCOMPARE(proposal, path("home/Documents/vusk_save.txt"));
#endif
    }

    void cancelledLoadChangesNothing() {
        const GameState before = f.state();
        const QStringList labels = Labels(f);
        f.load();
        f.button(QStringLiteral("loadGameButton"))->click();
        QCOMPARE(f.modes, (std::vector<Mode>{Mode::Open, Mode::Open}));
        QVERIFY(f.startScreenShown());
        QVERIFY(f.button(QStringLiteral("newGameButton"))->isEnabled());
        QVERIFY(f.button(QStringLiteral("loadGameButton"))->isEnabled());
        QCOMPARE(f.state(), before);
        QCOMPARE(Labels(f), labels);
        QVERIFY(f.boxes.empty());

        f.newGame();
        f.load();
        QCOMPARE(f.modes.size(), size_t(3));
        QCOMPARE(f.state(), before);
        QCOMPARE(Labels(f), labels);
    }

    // File, Load by its shortcut, on the start screen: the loaded game is uncovered.
    void menuLoadOnTheStartScreen() {
        Write(path("rich.txt"), QByteArray(kFreshFile).replace(" 100 ", " 12345 "));
        f.w->show();
        QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
        f.choices = {path("rich.txt")};
        QTest::keyClick(f.w.get(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(f.modes, std::vector<Mode>{Mode::Open});
        QVERIFY(f.boxes.empty());
        QVERIFY(!f.startScreenShown());
        QCOMPARE(f.text(QStringLiteral("counter")), QStringLiteral(" 12345"));
    }

    void refusedFiles_data() {
        QTest::addColumn<QByteArray>("bytes");  // empty: no such file
        QTest::newRow("no such file") << QByteArray();
        QTest::newRow("only line 1") << QByteArray(" 100 \r\n");
        QTest::newRow("ends early") << QByteArray(kFreshFile).chopped(14);
        QTest::newRow("not a number") << QByteArray(kFreshFile).replace(" 400 ", " lots ");
        QTest::newRow("count too large") << QByteArray(kFreshFile).replace(" 0  20  500 ", " 99999  20  500 ");
        QTest::newRow("unit 0") << QByteArray(kFreshFile).replace(" 1  1000 ", " 1  0 ");
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11);
        // A good file whose last number, 1000000000, runs over the reading
        // limit: the first MiB alone would read it as 1000.
        const QByteArray good(kFreshFile);
        QByteArray cut = good.left(good.lastIndexOf("1000000000"));
        cut.append(QByteArray(kMaxSaveFileBytes - 4 - cut.size(), ' ')).append("1000000000 \r\n");
        QTest::newRow("larger than the limit") << cut;
    }
    void refusedFiles() {
        QFETCH(QByteArray, bytes);
        if (!bytes.isEmpty()) Write(path("bad.txt"), bytes);
        f.setState([](GameState& s) {
            s.collected = 42.5;
            s.farmCount[1] = 3;
        });
        const GameState before = f.state();
        const QStringList labels = Labels(f);
        QVERIFY(!f.loadFrom(path("bad.txt")));
        QCOMPARE(f.boxes.size(), size_t(1));
        QCOMPARE(Describe(f.boxes[0]), kLoadFailed);
        QCOMPARE(f.state(), before);
        QCOMPARE(Labels(f), labels);

        // From the start screen the screen stays up.
        f.choices = {path("bad.txt")};
        f.button(QStringLiteral("loadGameButton"))->click();
        QVERIFY(f.choices.empty());
        QCOMPARE(f.boxes.size(), size_t(2));
        QVERIFY(f.startScreenShown());
        QCOMPARE(f.state(), before);
        if (!bytes.isEmpty()) QCOMPARE(Read(path("bad.txt")), bytes);  // and the file is as it was
    }

    void loadsAFileOfTheLimitsSize() {
        QByteArray bytes(kFreshFile);
        bytes.append(QByteArray(kMaxSaveFileBytes - bytes.size(), ' '));
        Write(path("padded.txt"), bytes);
        QVERIFY(f.loadFrom(path("padded.txt")));
        QVERIFY(f.boxes.empty());
        QCOMPARE(f.text(QStringLiteral("counter")), QStringLiteral(" 100"));
    }

    void refusesWhatIsNotARegularFile() {
#ifndef Q_OS_UNIX
        QSKIP("named pipes and /dev/null are POSIX");
#else
        QVERIFY(QDir(dir->path()).mkdir("folder.txt"));
        QCOMPARE(mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600), 0);
        const QStringList paths = {path("folder.txt"), QStringLiteral("/dev/null"), path("pipe.txt")};
        const GameState before = f.state();
        Rescue rescue(path("pipe.txt"));
        for (const QString& p : paths) QVERIFY(!f.loadFrom(p));
        QVERIFY2(!rescue.dismiss(), "the load waited for a writer to the pipe");
        QCOMPARE(f.boxes.size(), size_t(paths.size()));
        for (const Box& box : f.boxes) QCOMPARE(Describe(box), kLoadFailed);
        QCOMPARE(f.state(), before);
#endif
    }

    void readingGivesUpOnAPipeWithoutAWriter() {
#ifndef Q_OS_UNIX
        QSKIP("named pipes are POSIX");
#else
        // As when the chosen file is swapped for a pipe after it was checked.
        const QString fifo = path("swapped.txt");
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        Rescue rescue(fifo);
        QVERIFY(!ReadFileWithin(fifo, kMaxSaveFileBytes, 50));
        QVERIFY2(!rescue.dismiss(), "the read waited for a writer to the pipe");
        WakeReader(fifo);  // lets the reading thread end
#endif
    }

    void readingStopsAtTheLimit() {
        Write(path("eleven.txt"), "eleven byte");
        QVERIFY(!ReadFileWithin(path("eleven.txt"), 10, 5000));
        QCOMPARE(ReadFileWithin(path("eleven.txt"), 11, 5000), std::optional<QByteArray>("eleven byte"));
    }

    void saveOntoAFolder() {
        QVERIFY(QDir(dir->path()).mkdir("folder.txt"));
        expectSaveFails(path("folder.txt"));
        QVERIFY(QFileInfo(path("folder.txt")).isDir());
    }

    void saveInsideAFile() {
        Write(path("plain"), old);
        expectSaveFails(path("plain") + "/save.txt");
        QCOMPARE(Read(path("plain")), old);
    }

    void saveIntoAReadOnlyFolder() {
#ifdef Q_OS_UNIX
        if (geteuid() == 0) QSKIP("permissions do not bind the superuser");
#else
        QSKIP("a folder's permissions do not stop writing into it on Windows");
#endif
        QVERIFY(QDir(dir->path()).mkdir("ro"));
        Write(path("ro/save.txt"), old);
        QVERIFY(QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::ExeOwner));
        expectSaveFails(path("ro/save.txt"));
        QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(Read(path("ro/save.txt")), old);
    }

    void saveBeyondTheFileSizeLimit() {
#ifdef Q_OS_UNIX
        // Any file may grow to 40 bytes only: the save stops half-way, where
        // the game would be ended by SIGXFSZ unless it ignores it.
        Write(path("full.txt"), old);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 40;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        expectSaveFails(path("full.txt"));
        setrlimit(RLIMIT_FSIZE, &saved);
        QCOMPARE(Read(path("full.txt")), old);
#else
        QSKIP("a process's file size limit is POSIX");
#endif
    }

    void saveReplacesAnOldFileWhole() {
        Write(path("old.txt"), QByteArray(4096, 'x'));
        f.choices = {path("old.txt")};
        f.save();
        QCOMPARE(Read(path("old.txt")), QByteArray(kFreshFile));
        QCOMPARE(f.boxes.size(), size_t(1));
        QCOMPARE(Describe(f.boxes[0]), kSaved);
    }
};

QTEST_MAIN(TestWindowFiles)
#include "tst_window_files.moc"
