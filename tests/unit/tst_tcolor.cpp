// SPDX-License-Identifier: MIT
#include "tcolor.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTest>

class TestTColor : public QObject
{
    Q_OBJECT

private slots:
    void namesAreTheColourBoxList();
    void identifiersMatchInAnyCase_data();
    void identifiersMatchInAnyCase();
    void onlyAsciiLettersMatchInAnotherCase_data();
    void onlyAsciiLettersMatchInAnotherCase();
    void ordinaryColoursAreBlueGreenRed();
    void noneIsTransparentAndUnlisted();
    void systemColoursFollowTheDesktopWhenDrawn();
    void systemColoursWithoutADesktopRoleKeepClassicValues_data();
    void systemColoursWithoutADesktopRoleKeepClassicValues();
};

void TestTColor::namesAreTheColourBoxList()
{
    const auto names = ColorNames();
    QCOMPARE(names.size(), 47u);
    QCOMPARE(names.front().identifier, "clBlack");
    QCOMPARE(names[1].color, clMaroon);
    QCOMPARE(names[15].identifier, "clWhite");
    QCOMPARE(names[16].identifier, "clMoneyGreen");
    QCOMPARE(names[19].color, TColor(0xA4A0A0));
    QCOMPARE(names[20].identifier, "clActiveBorder");
    QCOMPARE(names[20].color, SystemColor(10));
    QCOMPARE(names.back().identifier, "clWindowText");
    QCOMPARE(names.back().color, SystemColor(8));
    for (std::size_t i = 0; i < 20; ++i)
        QVERIFY2(!IsSystemColor(names[i].color), names[i].identifier);
    for (std::size_t i = 20; i < names.size(); ++i)
        QVERIFY2(IsSystemColor(names[i].color), names[i].identifier);
}

void TestTColor::identifiersMatchInAnyCase_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<int>("color");

    QTest::newRow("as written") << "clMaroon" << clMaroon;
    QTest::newRow("lower case") << "clsilver" << clSilver;
    QTest::newRow("upper case") << "CLBTNFACE" << clBtnFace;
    QTest::newRow("digits inside") << "cl3ddkshadow" << cl3DDkShadow;
}

void TestTColor::identifiersMatchInAnyCase()
{
    QFETCH(QString, identifier);
    QFETCH(int, color);
    QCOMPARE(IdentToColor(identifier), std::optional<TColor>(color));
    QVERIFY(!IdentToColor(identifier + u'x'));
    QVERIFY(!IdentToColor(identifier.mid(2)));
}

void TestTColor::onlyAsciiLettersMatchInAnotherCase_data()
{
    QTest::addColumn<QString>("identifier");

    QTest::newRow("Kelvin sign for k") << QStringLiteral("clBlac\u212A");
    QTest::newRow("long s for s") << QStringLiteral("cl\u017Filver");
}

void TestTColor::onlyAsciiLettersMatchInAnotherCase()
{
    QFETCH(QString, identifier);
    QCOMPARE(IdentToColor(identifier), std::nullopt);
}

void TestTColor::ordinaryColoursAreBlueGreenRed()
{
    QCOMPARE(ColorToQColor(clMaroon), QColor(128, 0, 0));
    QCOMPARE(ColorToQColor(clNavy), QColor(0, 0, 128));
    QCOMPARE(ColorToQColor(clSkyBlue), QColor(166, 202, 240));
    QCOMPARE(ColorToRGB(clCream), clCream);
}

void TestTColor::systemColoursFollowTheDesktopWhenDrawn()
{
    const QPalette original = QGuiApplication::palette();
    QPalette palette = original;
    palette.setColor(QPalette::Active, QPalette::Button, QColor(1, 2, 3));
    QGuiApplication::setPalette(palette);
    QCOMPARE(ColorToQColor(clBtnFace), QColor(1, 2, 3));
    // The top bit selects the system colour; only the lowest byte names it.
    QCOMPARE(ColorToQColor(static_cast<TColor>(0xFFFFFF0Fu)), QColor(1, 2, 3));

    palette.setColor(QPalette::Active, QPalette::Button, QColor(4, 5, 6));
    QGuiApplication::setPalette(palette);
    QCOMPARE(ColorToQColor(clBtnFace), QColor(4, 5, 6));
    QGuiApplication::setPalette(original);
}

void TestTColor::systemColoursWithoutADesktopRoleKeepClassicValues_data()
{
    QTest::addColumn<int>("color");
    QTest::addColumn<int>("rgb");

    QTest::newRow("desktop") << clBackground << 0xA56E3A;
    QTest::newRow("active caption") << clActiveCaption << 0x6A240A;
    QTest::newRow("inactive caption gradient") << clGradientInactiveCaption << 0xC0C0C0;
    QTest::newRow("index 25 names nothing") << SystemColor(25) << clBlack;
    QTest::newRow("index above 28") << SystemColor(29) << clBlack;
    QTest::newRow("highest index") << SystemColor(255) << clBlack;
}

void TestTColor::systemColoursWithoutADesktopRoleKeepClassicValues()
{
    QFETCH(int, color);
    QFETCH(int, rgb);
    QCOMPARE(ColorToRGB(color), rgb);
}

// No colour box lists it; drawn, it leaves what it fills transparent.
void TestTColor::noneIsTransparentAndUnlisted()
{
    QCOMPARE(ColorToQColor(clNone).alpha(), 0);
    QVERIFY(!IdentToColor(u"clNone"));
    for (const TColorName &name : ColorNames())
        QVERIFY(name.color != clNone);
}

QTEST_MAIN(TestTColor)
#include "tst_tcolor.moc"
