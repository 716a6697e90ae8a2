// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The ending's story and the steps of its timer.
#include <QtTest>

#include "ending/ending.h"

using namespace vusk;

class TestEnding : public QObject {
    Q_OBJECT

private slots:
    void timeline() {
        // From the purchase: the first caption after the first delay, each
        // next one after the delay of the caption before it.
        int16_t step = 0;
        std::chrono::milliseconds at = kFirstStoryDelay;
        std::vector<int> shownAt;
        std::vector<int16_t> order;
        for (;;) {
            const StoryStep e = NextStoryStep(step);
            if (e.finished) break;
            order.push_back(e.show);
            shownAt.push_back(int(at.count()));
            at += kStory[size_t(e.show)].delay;
        }
        QCOMPARE(order, (std::vector<int16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
        QCOMPARE(shownAt, (std::vector<int>{1800, 9800, 17800, 22800, 26800, 34800, 45800, 46800, 47800}));
        QCOMPARE(at.count(), 50800);  // the erase button
        QCOMPARE(step, int16_t(9));
        // Once finished it stays finished.
        QVERIFY(NextStoryStep(step).finished);
        QCOMPARE(step, int16_t(9));
    }
};

QTEST_APPLESS_MAIN(TestEnding)
#include "tst_ending.moc"
