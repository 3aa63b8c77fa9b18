// SPDX-License-Identifier: MIT
#include "unitscan.h"

#include <QTest>

#include <vector>

// Every unit, at every place within a stretch of units the scan passes
// over: it must stop exactly there, or pass it, as the unit decides.
class TestUnitScan : public QObject
{
    Q_OBJECT

private slots:
    void firstOutsideStopsAtTheFirstUnitOutside_data();
    void firstOutsideStopsAtTheFirstUnitOutside();
    void earlyScriptsStopAtTheirFirstOtherUnit();
};

namespace {

// Where a scan of `stretch` units of `fill` stops, with `unit` put at each
// place in turn; the places reach past what one register holds, and the
// scan starts off the first unit, as the cut finder's does.
template <typename Scan> void CheckEveryPlace(char16_t fill, char16_t unit, bool passed, Scan scan)
{
    constexpr qsizetype stretch = 41;
    std::vector<char16_t> units(stretch + 1, fill);
    for (qsizetype place = 1; place < stretch; ++place) {
        units[place] = unit;
        const qsizetype expected = passed ? stretch : place;
        const qsizetype found = scan(units.data(), 1, stretch);
        if (found != expected)
            QFAIL(qPrintable(QStringLiteral("U+%1 at %2: stopped at %3, not %4")
                                 .arg(unit, 4, 16, QLatin1Char('0'))
                                 .arg(place)
                                 .arg(found)
                                 .arg(expected)));
        units[place] = fill;
    }
}

} // namespace

void TestUnitScan::firstOutsideStopsAtTheFirstUnitOutside_data()
{
    QTest::addColumn<char16_t>("low");
    QTest::addColumn<char16_t>("high");

    QTest::newRow("Hebrew letters") << char16_t(0x05D0) << char16_t(0x05EA);
    QTest::newRow("one unit") << char16_t(0x0061) << char16_t(0x0061);
    QTest::newRow("across the sign of a lane") << char16_t(0x7FFE) << char16_t(0x8001);
    QTest::newRow("from the lowest") << char16_t(0x0000) << char16_t(0x0010);
    QTest::newRow("to the highest") << char16_t(0xFFF0) << char16_t(0xFFFF);
    QTest::newRow("all but the lowest") << char16_t(0x0001) << char16_t(0xFFFF);
}

void TestUnitScan::firstOutsideStopsAtTheFirstUnitOutside()
{
    QFETCH(char16_t, low);
    QFETCH(char16_t, high);

    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const bool inside = unit >= low && unit <= high;
        CheckEveryPlace(low, char16_t(unit), inside,
                        [&](const char16_t *units, qsizetype from, qsizetype end) {
                            return FirstOutside(units, from, end, low, high);
                        });
    }
}

void TestUnitScan::earlyScriptsStopAtTheirFirstOtherUnit()
{
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit)
        CheckEveryPlace(u'a', char16_t(unit), IsInEarlyScripts(char16_t(unit)),
                        FirstBeyondEarlyScripts);
    // The units that stop it, by name.
    for (const char16_t unit : {u'\t', u'(', u')', u'[', u']', u'{', u'}', u'\u0085', u'\u0590',
                                u'\u05D0', u'\u0627', char16_t(0xD83D)})
        QVERIFY2(!IsInEarlyScripts(unit), qPrintable(QString(QChar(unit))));
    for (const char16_t unit : {u' ', u'<', u'\u007F', u'\u00AD', u'\u0161', u'\u0301', u'\u058F'})
        QVERIFY2(IsInEarlyScripts(unit), qPrintable(QString(QChar(unit))));
}

QTEST_GUILESS_MAIN(TestUnitScan)
#include "tst_unitscan.moc"
