// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The save file: the text written, and reading it back all or nothing.
#include <QtTest>

#include <cmath>
#include <limits>

#include "fresh_game.h"
#include "savefile/savefile.h"

using namespace vusk;

namespace {

// The same 26 numbers padded to 14-column print zones.
std::string PrintZones(const std::vector<std::vector<std::string>>& lines) {
    std::string out;
    for (const auto& line : lines) {
        std::string row;
        for (size_t i = 0; i < line.size(); ++i) {
            // Before each field after the first, the row is padded to the next multiple of 14
            // columns: after " 0 " (3 characters) come 14 - 3 = 11 blanks, so " 1 " starts at
            // index 14, the 15th column. A row already at a multiple of 14 gets a full 14 blanks,
            // never none, so fields never run together.
            if (i > 0) row.append(14 - row.size() % 14, ' ');
            row += line[i];
        }
        // Every line ends in CR LF, like the written file.
        out += row + "\r\n";
    }
    return out;
}

}  // namespace

class TestSaveFile : public QObject {
    Q_OBJECT

private slots:
    void freshGameFile() {
        // The whole text of a fresh game must equal kFreshFile byte for byte; the two checks below
        // pin its first and last lines without relying on that constant.
        const std::string text = WriteSaveFile(FreshGame());
        QCOMPARE(QByteArray::fromStdString(text), QByteArray(kFreshFile));
        QVERIFY(text.starts_with(" 100 \r\n"));  // blank, 100, blank, CR, LF
        // Positive numbers are written with a blank before and after them, so neighbours on a line
        // are two blanks apart.
        QVERIFY(text.ends_with(" 5000000000  1  1000000000 \r\n"));
    }

    void floatsAreWrittenTo15Digits() {
        GameState s = FreshGame();
        // Each of these is written rounded to 15 significant digits: 26.620000000000005 comes out
        // as 26.62 and 24.200000000000003 as 24.2, while 1.23456789012345678e17 is cut to
        // 1.23456789012346.
        s.collected = 26.620000000000005;
        s.farmPrice[0] = 24.200000000000003;
        s.farmPrice[1] = 1e15;
        s.farmPrice[2] = 1.23456789012345678e17;
        s.farmPrice[3] = 0.00001;
        s.farmPrice[4] = 0.000037;
        const std::string text = WriteSaveFile(s);
        QVERIFY2(text.starts_with(" 26.62 \r\n"), text.c_str());
        // farmPrice[0] is the third value on the second line, where a fresh game has 20.
        QVERIFY(text.find(" 0  1  24.2  0  1 \r\n") != std::string::npos);
        // Very large and very small values are written in E notation with a signed exponent of at
        // least two digits, as in 1E+15 and 1E-05.
        QVERIFY(text.find(" 1E+15 ") != std::string::npos);
        QVERIFY(text.find(" 1.23456789012346E+17 ") != std::string::npos);
        QVERIFY(text.find(" 1E-05 ") != std::string::npos);
        QVERIFY(text.find(" 3.7E-05 ") != std::string::npos);

        // A minus sign takes the place of the leading blank, so the first line begins with "-12.5"
        // and not " -12.5".
        s.collected = -12.5;
        QVERIFY(WriteSaveFile(s).starts_with("-12.5 \r\n"));
    }

    void roundTrips() {
        // A fresh game, a game after purchases, and values at the edges.
        GameState fresh = FreshGame();
        // ReadSaveFile takes the current state as its second argument and fills in from it
        // whatever the file does not hold, so a fresh game read over itself must come back equal.
        QCOMPARE(ReadSaveFile(WriteSaveFile(fresh), fresh), std::optional<GameState>(fresh));

        GameState played = fresh;
        played.collected = 1234.5678;
        // Two 10 per cent rises from 20 do not land exactly on 24.2 in doubles, but the 15-digit
        // text "24.2" reads back as the double nearest to it.
        for (int i = 0; i < 2; ++i) {
            played.farmPrice[0] *= 1.1;
            played.farmCount[0] += 1;
        }
        const auto back = ReadSaveFile(WriteSaveFile(played), fresh);
        QVERIFY(back);
        QCOMPARE(back->farmPrice[0], 24.2);  // the double nearest to the written 24.2
        QCOMPARE(back->farmCount[0], int16_t(2));
        // 1234.5678 has only eight significant digits, so it survives the 15-digit text exactly.
        QCOMPARE(back->collected, 1234.5678);

        GameState edge = fresh;
        edge.collected = -1.5e300;
        // 32767 and the largest int32_t are the highest count and rate the reader takes; one more
        // than either is refused in refusals.
        edge.farmCount = {32767, 0, 0, 0, 0};
        edge.farmRate = {1, std::numeric_limits<int32_t>::max(), 0, 0, 0};
        // No price has more than 15 significant digits (123456789012345 has exactly 15), so the
        // whole state must come back equal, not just close.
        edge.farmPrice = {0, 1e-300, 1.7e308, 123456789012345.0, 0.5};
        const auto edgeBack = ReadSaveFile(WriteSaveFile(edge), fresh);
        QVERIFY(edgeBack);
        QCOMPARE(*edgeBack, edge);

        // The largest doubles (where production stops growing) still load,
        // within 15 significant digits.
        GameState top = fresh;
        top.collected = std::numeric_limits<double>::max();
        top.farmPrice[2] = std::numeric_limits<double>::max();
        const std::string topText = WriteSaveFile(top);
        // The expected text ends in ...231E+308, below the largest double, so reading it back
        // gives a finite number.
        QVERIFY2(topText.starts_with(" 1.79769313486231E+308 \r\n"), topText.c_str());
        const auto topBack = ReadSaveFile(topText, fresh);
        QVERIFY(topBack);
        // Compared by relative error, because 15 digits cannot hold every digit of the largest
        // double.
        QVERIFY(std::abs(topBack->collected / top.collected - 1) < 1e-14);
        QVERIFY(std::abs(topBack->farmPrice[2] / top.farmPrice[2] - 1) < 1e-14);
        top.collected = -top.collected;
        // The most negative double must load too.
        QVERIFY(ReadSaveFile(WriteSaveFile(top), fresh));
    }

    void keepsWhatTheFileDoesNotHold() {
        GameState current = FreshGame();
        current.lastTick = 77.25;
        current.cinematicStep = 3;
        GameState saved = FreshGame();
        saved.collected = 5;
        // lastTick and cinematicStep are not in the file, so the loaded state keeps current's
        // values for them, while collected comes from the file.
        const auto loaded = ReadSaveFile(WriteSaveFile(saved), current);
        QVERIFY(loaded);
        QCOMPARE(loaded->collected, 5.0);
        QCOMPARE(loaded->lastTick, 77.25);
        QCOMPARE(loaded->cinematicStep, int16_t(3));
        QCOMPARE(loaded->farmTypes, int16_t(5));
    }

    void layoutsReadTheSame() {
        const GameState fresh = FreshGame();
        GameState base = fresh;
        base.collected = 1;  // so that a load visibly changes something
        // Reading over a base that differs from a fresh game must give exactly the fresh game,
        // which shows that the field base changed is held in kFreshFile.
        const auto expected = ReadSaveFile(kFreshFile, base);
        QVERIFY(expected);
        QCOMPARE(*expected, fresh);

        // All 26 values on one line with single blanks between them, in the order of the
        // five-value lines below.
        std::string oneLine = " 100";
        for (const char* n : {"0", "1",       "20",  "0",     "1",          "0",    "20",        "500",    "0",
                              "1", "0",       "400", "30000", "1",          "1000", "0",         "128000", "10000000",
                              "1", "1000000", "0",   "0",     "5000000000", "1",    "1000000000"})
            oneLine += std::string(" ") + n;
        const std::string zones = PrintZones({{" 100 "},
                                              {" 0 ", " 1 ", " 20 ", " 0 ", " 1 "},
                                              {" 0 ", " 20 ", " 500 ", " 0 ", " 1 "},
                                              {" 0 ", " 400 ", " 30000 ", " 1 ", " 1000 "},
                                              {" 0 ", " 128000 ", " 10000000 ", " 1 ", " 1000000 "},
                                              {" 0 ", " 0 ", " 5000000000 ", " 1 ", " 1000000000 "}});
        // The second number of line 2 starts at column 15.
        QCOMPARE(zones.substr(zones.find("\r\n") + 2, 16), " 0" + std::string(13, ' ') + "1");

        std::string lfOnly = kFreshFile;
        // Line ends of LF alone, without the CR.
        std::erase(lfOnly, '\r');
        // The same values in exponent forms: a signed or unsigned exponent, a lower-case e, and a
        // zero-padded exponent as in 4E+02.
        const std::string exponents =
            "1E+2\n0 1 2E+1 0 1\n0 2E1 5e2 0 1\n0 4E+02 3E+04 1 1E3\n0 1.28E+05 1E+07 1 1E+06\n"
            "0 0 5E+09 1 1E+09\n";
        // Commas as the only separators, with no blanks or line ends.
        const std::string commas =
            "100,0,1,20,0,1,0,20,500,0,1,0,400,30000,1,1000,0,128000,10000000,1,1000000,0,0,"
            "5000000000,1,1000000000";
        // Anything after the 26th value, here another number and a word, is ignored.
        const std::string extra = std::string(kFreshFile) + " 42  junk \r\n";
        // A UTF-8 byte-order mark as the very first bytes is skipped; anywhere else, or twice, it
        // gets the file refused (see refusals).
        const std::string byteOrderMark = "\xEF\xBB\xBF" + std::string(kFreshFile);

        for (const std::string& text : {oneLine, zones, lfOnly, exponents, commas, extra, byteOrderMark}) {
            const auto got = ReadSaveFile(text, base);
            QVERIFY2(got, text.c_str());
            QCOMPARE(*got, fresh);
        }
    }

    void numberForms() {
        const GameState fresh = FreshGame();
        // Puts `first` in place of the first five characters, " 100 ", so only collected changes;
        // a refused file gives NaN, which no accepted value is. With "-.5" or "26.62" the number
        // runs straight into the line's CR LF, and that must be accepted too.
        auto collectedOf = [&](const std::string& first) {
            std::string text(kFreshFile);
            text.replace(0, 5, first);
            const auto got = ReadSaveFile(text, fresh);
            return got ? got->collected : std::nan("");
        };
        QCOMPARE(collectedOf(" .5 "), 0.5);
        QCOMPARE(collectedOf("-.5"), -0.5);
        QCOMPARE(collectedOf("+7"), 7.0);
        QCOMPARE(collectedOf("1E-05"), 1e-05);
        QCOMPARE(collectedOf("26.62"), 26.62);
        // Refused: letters, spelled-out infinity and NaN, a value beyond the double range,
        // hexadecimal, two signs and two decimal points.
        QVERIFY(std::isnan(collectedOf("abc")));
        QVERIFY(std::isnan(collectedOf("inf")));
        QVERIFY(std::isnan(collectedOf("nan")));
        QVERIFY(std::isnan(collectedOf("1e999")));
        QVERIFY(std::isnan(collectedOf("0x10")));
        QVERIFY(std::isnan(collectedOf("+-1")));
        QVERIFY(std::isnan(collectedOf("1.5.2")));
    }

    void refusals_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("only blanks") << QByteArray("  \r\n \r\n");
        QTest::newRow("only line 1") << QByteArray(" 100 \r\n");
        // Cuts the text just before the last line's " 1000000000", leaving 25 values.
        QTest::newRow("ends before the 26th value")
            << QByteArray(kFreshFile).left(QByteArray(kFreshFile).lastIndexOf(" 1000000000"));
        // Replaces the first occurrence of `from`; qFatal stops the run if it is missing, so no
        // row can quietly test the unchanged file.
        auto with = [](const char* from, const char* to) {
            QByteArray t(kFreshFile);
            const qsizetype at = t.indexOf(from);
            if (at < 0) qFatal("test text not found: %s", from);
            return t.replace(at, qsizetype(strlen(from)), to);
        };
        // " 0  1  20 " first occurs at the start of the second line, so these three rows change
        // that line's first value, a count.
        QTest::newRow("count above 32767") << with(" 0  1  20 ", " 32768  1  20 ");
        QTest::newRow("negative count") << with(" 0  1  20 ", "-1  1  20 ");
        QTest::newRow("fractional count") << with(" 0  1  20 ", " 1.5  1  20 ");
        QTest::newRow("negative rate") << with(" 0  20  500 ", " 0 -20  500 ");
        QTest::newRow("rate above 32 bits") << with(" 0  20  500 ", " 0  2147483648  500 ");
        QTest::newRow("negative price") << with(" 0  20  500 ", " 0  20 -500 ");
        QTest::newRow("price not finite") << with(" 0  20  500 ", " 0  20  1E+999 ");
        QTest::newRow("suffix length 2") << with(" 30000  1  1000 ", " 30000  2  1000 ");
        QTest::newRow("unit 0") << with(" 30000  1  1000 ", " 30000  1  0 ");
        QTest::newRow("unit 10") << with(" 30000  1  1000 ", " 30000  1  10 ");
        QTest::newRow("letters") << with(" 400 ", " four ");
        QTest::newRow("collected not a number") << with(" 100 ", " 1OO ");
        QTest::newRow("decimal comma") << with(" 100 ", " 99,5 ");
        QTest::newRow("empty field between commas") << QByteArray("100,,0");
        QTest::newRow("byte-order mark after a blank") << " \xEF\xBB\xBF" + QByteArray(kFreshFile);
        QTest::newRow("two byte-order marks") << "\xEF\xBB\xBF\xEF\xBB\xBF" + QByteArray(kFreshFile);
        // The literal is split after \xBF because a hex escape swallows every hex digit that
        // follows; "\xBF400" in one piece would be a single escape.
        QTest::newRow("byte-order mark before a later field") << with(" 400 ",
                                                                      " \xEF\xBB\xBF"
                                                                      "400 ");
        // 32767 is an allowed count on its own (see roundTrips), so this row is refused only for
        // the per-second amount it brings about beside 128000.
        QTest::newRow("per second above 32 bits") << with(" 0  128000  10000000 ", " 32767  128000  10000000 ");
    }
    void refusals() {
        QFETCH(QByteArray, text);
        GameState current = FreshGame();
        current.collected = 3.25;
        current.farmCount[1] = 4;
        // current differs from a fresh game; a refused file must give no state at all. The
        // QByteArray goes in as a string_view of its exact size.
        QVERIFY(!ReadSaveFile(std::string_view(text.constData(), size_t(text.size())), current));
    }
};

// No QApplication is made: the save file code works on plain strings.
QTEST_APPLESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
