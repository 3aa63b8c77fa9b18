// SPDX-License-Identifier: MIT
// How soon a press of Tieňuj shows its picture when the text box holds a
// million characters, against a short text: the time from the key press
// until the picture area has been repainted, in the window as start-up makes
// it.

#include "comparison.h"
#include "tapplication.h"
#include "tbutton.h"
#include "tcolorbox.h"
#include "tedit.h"
#include "timage.h"
#include "unit1.h"

#include <QTest>

#include <cstdio>

namespace {

// Counts the picture area's repaints.
class RepaintCounter : public QObject
{
public:
    int repaints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++repaints;
        return QObject::eventFilter(watched, event);
    }
};

struct Case
{
    const char *name;
    Side a;
    Side b;
};

} // namespace

int main(int argc, char *argv[])
{
    // Without a screen the window paints on the offscreen platform; with
    // QT_QPA_PLATFORM=xcb and a DISPLAY, on that screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication Application(argc, argv);
    Application.CreateForm(Form1);
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1)) {
        std::fputs("brulomka-bench-press: the window did not show\n", stderr);
        return 1;
    }
    RepaintCounter counter;
    Form1->Image1->installEventFilter(&counter);

    QString longText;
    while (longText.size() < 1'000'000)
        longText += QStringLiteral("sem píš ");
    longText.truncate(1'000'000);
    const QString shortText = QStringLiteral("sem píš");

    // Another colour each time, so that every press changes the picture.
    int colour = 0;
    const auto nextColour = [&] {
        colour = (colour + 1) % Form1->ColorBox1->count();
        Form1->ColorBox1->setCurrentIndex(colour);
    };
    // The press, then the message loop until the picture area has repainted.
    const auto pressAndRepaint = [&] {
        const int before = counter.repaints;
        QTest::keyClick(Form1, Qt::Key_T, Qt::AltModifier);
        while (counter.repaints == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    };
    // The sides take turns, so the text box changes its text before each
    // run; its repaint for that is done before the clock starts.
    const auto settle = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
    const auto holding = [&](const QString &text) {
        return Side{[&, text] {
                        Form1->Edit1->setText(text);
                        nextColour();
                        settle();
                    },
                    pressAndRepaint};
    };
    // A character typed at the end of the text and the press: the text box's
    // own work on the long text counts too.
    const auto typingInto = [&](const QString &text) {
        return Side{[&, text] {
                        Form1->Edit1->setText(text);
                        Form1->Edit1->setFocus();
                        Form1->Edit1->end(false);
                        settle();
                    },
                    [&] {
                        QTest::keyClick(Form1->Edit1, Qt::Key_X);
                        pressAndRepaint();
                    }};
    };

    // Tab from the button into the text box, until the box shows its text selected.
    const auto tabbingInto = [&](const QString &text) {
        return Side{[&, text] {
                        Form1->Edit1->setText(text);
                        Form1->Button1->setFocus();
                        settle();
                    },
                    [&] {
                        QTest::keyClick(Form1->Button1, Qt::Key_Tab);
                        QCoreApplication::processEvents(QEventLoop::AllEvents);
                    }};
    };

    const Case cases[] = {
        {"press to repaint, 1,000,000 characters vs \"sem píš\"", holding(longText),
         holding(shortText)},
        {"a character typed, press to repaint, 1,000,000 characters vs \"sem píš\"",
         typingInto(longText), typingInto(shortText)},
        {"Tab into the text box, 1,000,000 characters vs \"sem píš\"", tabbingInto(longText),
         tabbingInto(shortText)},
    };
    for (const Case &c : cases) {
        const Medians m = Compare(c.a, c.b);
        std::printf("%s: %.2fx  [medians %.1f ms vs %.1f ms]\n", c.name, m.a / m.b, m.a / 1000,
                    m.b / 1000);
        std::fflush(stdout);
    }
    delete Form1;
    return 0;
}
