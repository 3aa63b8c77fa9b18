// SPDX-License-Identifier: MIT
#include "drawshadowtext.h"
#include "tapplication.h"
#include "tbutton.h"
#include "tcolorbox.h"
#include "tedit.h"
#include "timage.h"
#include "tlabel.h"
#include "tspinedit.h"
#include "unit1.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolTip>

namespace {

QImage Expected(const QString &text, int height, TColor color)
{
    TBitmap bitmap(PictureWidth, PictureHeight);
    DrawShadowText(bitmap.Canvas(), text, height, color);
    return bitmap.Image();
}

void Type(QWidget *widget, const QString &text)
{
    // One event per character, with its text: non-ASCII text included.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget->focusWidget() ? widget->focusWidget() : widget, &press);
    }
}

} // namespace

// The window as start-up makes it, on the offscreen platform.
class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void layoutIsRead();
    void pictureAreaStartsWhite();
    void firstPressDrawsTheDefaults();
    void onlyAPressDraws();
    void focusStartsOnTheButtonAndTabCycles();
    void sizeBoxIsReadAsItStands_data();
    void sizeBoxIsReadAsItStands();
    void windowScrollsWhenSmall();
    void hintsShowWhereTheyBelong_data();
    void hintsShowWhereTheyBelong();
};

void TestForm1::init()
{
    auto *application = static_cast<TApplication *>(QCoreApplication::instance());
    application->CreateForm(Form1);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void TestForm1::cleanup()
{
    delete Form1;
    Form1 = nullptr;
}

void TestForm1::layoutIsRead()
{
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Brulomka"));
    QCOMPARE(Form1->pos(), QPoint(204, 145));
    QCOMPARE(Form1->Label1->text(), QStringLiteral("Text na brulomka"));
    QCOMPARE(Form1->Button1->text(), QStringLiteral("&Tieňuj"));
    QCOMPARE(Form1->Button1->toolTip(), QStringLiteral("Po stlačení vytieňuje napísaný text."));
    QCOMPARE(Form1->SpinEdit1->toolTip(), QStringLiteral("Zmení veľkosť písma."));
    QCOMPARE(Form1->ColorBox1->toolTip(), QStringLiteral("Zmení farbu písma."));
    QVERIFY(Form1->Edit1->toolTip().isEmpty());
    QVERIFY(Form1->Image1->toolTip().isEmpty());
    QCOMPARE(Form1->Edit1->Text(), QStringLiteral("sem píš"));
    QCOMPARE(Form1->SpinEdit1->Value(), 1);
    QCOMPARE(Form1->ColorBox1->Selected(), clMaroon);
    QCOMPARE(Form1->Image1->geometry(), QRect(8, 72, 497, 273));
    QCOMPARE(Form1->Button1->geometry(), QRect(368, 32, 73, 25));
    QCOMPARE(Form1->Edit1->pos(), QPoint(8, 32));
    QCOMPARE(Form1->SpinEdit1->pos(), QPoint(256, 32));
    QCOMPARE(Form1->ColorBox1->geometry().topLeft(), QPoint(320, 32));
    QCOMPARE(Form1->ColorBox1->width(), 33);
    // The text and size boxes take their font's height, not the layout's.
    QVERIFY(Form1->Edit1->height() < 33);
    QCOMPARE(Form1->Label1->size(), Form1->Label1->sizeHint());
    QCOMPARE(Form1->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(Form1->Edit1->font(), Form1->font());
    QVERIFY(!Form1->windowIcon().isNull());
}

void TestForm1::pictureAreaStartsWhite()
{
    QVERIFY(ImageCanvas);
    QCOMPARE(ImageCanvas, &Form1->Image1->Canvas());
    const QImage white = Expected(QString(), 1, clBlack);
    QCOMPARE(Form1->Image1->Picture()->Image(), white);
    QCOMPARE(Form1->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32), white);
}

void TestForm1::firstPressDrawsTheDefaults()
{
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(Form1->Image1->Picture()->Image(), Expected(QStringLiteral("sem píš"), 1, clMaroon));
}

void TestForm1::onlyAPressDraws()
{
    const QImage before = Form1->Image1->Picture()->Image();
    Form1->Edit1->setText(QStringLiteral("Brulomka"));
    Form1->ColorBox1->SetSelected(clRed);
    Form1->SpinEdit1->SetValue(100);
    QCOMPARE(Form1->Image1->Picture()->Image(), before);
    QTest::keyClick(Form1->Button1, Qt::Key_Space);
    QCOMPARE(Form1->Image1->Picture()->Image(), Expected(QStringLiteral("Brulomka"), 100, clRed));
}

void TestForm1::focusStartsOnTheButtonAndTabCycles()
{
    QTRY_VERIFY(Form1->Button1->hasFocus());
    const QList<QWidget *> cycle{Form1->Edit1, Form1->SpinEdit1, Form1->ColorBox1, Form1->Button1};
    for (QWidget *next : cycle) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(next->hasFocus() || next->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(next->objectName()));
    }
    for (auto it = cycle.rbegin() + 1; it != cycle.rend(); ++it) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY2((*it)->hasFocus() || (*it)->isAncestorOf(QApplication::focusWidget()),
                 qPrintable((*it)->objectName()));
    }
}

void TestForm1::sizeBoxIsReadAsItStands_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byClick");
    QTest::addColumn<int>("drawnHeight");
    QTest::addColumn<QString>("shownAfter");

    QTest::newRow("500 by click") << "500" << true << 200 << "200";
    QTest::newRow("500 by Alt+T") << "500" << false << 500 << "500";
    QTest::newRow("-5 by Alt+T") << "-5" << false << -5 << "-5";
    QTest::newRow("-5 by click") << "-5" << true << 1 << "1";
    QTest::newRow("empty by click") << "" << true << 1 << "";
    QTest::newRow("empty by Alt+T") << "" << false << 1 << "";
}

void TestForm1::sizeBoxIsReadAsItStands()
{
    QFETCH(QString, typed);
    QFETCH(bool, byClick);
    QFETCH(int, drawnHeight);
    QFETCH(QString, shownAfter);

    Form1->SpinEdit1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    Type(Form1->SpinEdit1, typed);
    QCOMPARE(Form1->SpinEdit1->Text(), typed);
    if (byClick)
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
    QTRY_COMPARE(Form1->Image1->Picture()->Image(),
                 Expected(QStringLiteral("sem píš"), drawnHeight, clMaroon));
    QCOMPARE(Form1->SpinEdit1->Text(), shownAfter);
}

void TestForm1::windowScrollsWhenSmall()
{
    auto *scroller = Form1->findChild<QScrollArea *>();
    QVERIFY(scroller);
    Form1->resize(505, 345);
    QTRY_VERIFY(!scroller->horizontalScrollBar()->isVisible());
    QVERIFY(!scroller->verticalScrollBar()->isVisible());
    Form1->resize(400, 345 + scroller->horizontalScrollBar()->sizeHint().height());
    QTRY_VERIFY(scroller->horizontalScrollBar()->isVisible());
    QVERIFY(!scroller->verticalScrollBar()->isVisible());
    Form1->resize(400, 300);
    QTRY_VERIFY(scroller->verticalScrollBar()->isVisible());
    QCOMPARE(Form1->Image1->pos(), QPoint(8, 72));
}

void TestForm1::hintsShowWhereTheyBelong_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hint");

    QTest::newRow("button") << "Button1"
                            << "Po stlačení vytieňuje napísaný text.";
    QTest::newRow("size box arrow") << "SpinEdit1/up"
                                    << "Zmení veľkosť písma.";
    QTest::newRow("colour box") << "ColorBox1"
                                << "Zmení farbu písma.";
    QTest::newRow("text box") << "Edit1"
                              << "";
    QTest::newRow("picture area") << "Image1"
                                  << "";
}

void TestForm1::hintsShowWhereTheyBelong()
{
    QFETCH(QString, control);
    QFETCH(QString, hint);

    QWidget *target = Form1;
    for (const QString &name : control.split(u'/'))
        target = target->findChild<QWidget *>(name);
    QVERIFY(target);
    // Qt waits for as long as the style of the control under the pointer
    // says before it asks for the hint, so every control's must keep the
    // window's pause.
    if (!hint.isEmpty())
        QCOMPARE(target->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, target), 500);
    QHelpEvent help(QEvent::ToolTip, target->rect().center(),
                    target->mapToGlobal(target->rect().center()));
    QApplication::sendEvent(target, &help);
    if (hint.isEmpty()) {
        QVERIFY(!QToolTip::isVisible());
        return;
    }
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), hint);
    // It goes away by itself, long before Qt's own ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 6000);
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    TestForm1 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form1.moc"
