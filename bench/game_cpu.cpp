// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's real window, playing on its own for a while: prints its CPU
// time, start-up time, peak memory and the paint events of its labels.
// Usage: game_cpu [SECONDS] [OPTIONS]   (default 10 s; run under X, e.g. xvfb-run)
// Options, for finding out what a tick repaints:
//   --rewrite-captions  every 20 ms, also set every caption that shows the
//                       game again to the text it already has
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

#include "measure.h"
#include "window/mainwindow.h"

int main(int argc, char* argv[]) {
    bench::Probe probe;
    QApplication app(argc, argv);
    probe.mark("app");
    int seconds = 10;
    bool rewriteCaptions = false;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        bool number = false;
        const int n = args[i].toInt(&number);
        if (number && n >= 0) {
            seconds = n;
        } else if (args[i] == QLatin1String("--rewrite-captions")) {
            rewriteCaptions = true;
        } else {
            std::fprintf(stderr, "usage: game_cpu [SECONDS] [--rewrite-captions]\n");
            return 2;
        }
    }

    vusk::MainWindow window;
    probe.mark("window");
    window.findChild<QPushButton*>(QStringLiteral("newGameButton"))->click();
    // Producers of every kind but the UFO, and enough vusk that the counter
    // has many digits: its caption changes on every tick.
    vusk::GameState game = window.game();
    game.farmCount = {10, 5, 3, 2, 0};
    game.collected = 123456.789;
    window.setGame(game);

    for (QLabel* label : window.findChild<QWidget*>(QStringLiteral("gameLayer"))->findChildren<QLabel*>())
        probe.watch(label, label->objectName());
    int ticks = 0;
    QObject::connect(window.findChild<QTimer*>(QStringLiteral("productionTimer")), &QTimer::timeout, [&] {
        ++ticks;
        if (rewriteCaptions) window.setGame(window.game());
    });

    probe.watchFirstFrame(&window);
    window.show();
    probe.mark("shown");
    probe.quitAfter(seconds * 1000);
    app.exec();
    QString variant = QStringLiteral("game");
    if (rewriteCaptions) variant += QStringLiteral("-rewrite");
    probe.report(qPrintable(variant), ticks);
    return probe.firstFrameShown() ? 0 : 1;
}
