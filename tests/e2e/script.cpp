// SPDX-License-Identifier: MIT
#include "script.h"

#include "check.h"
#include "mismatchartifacts.h"
#include "picturecomparison.h"

#include <QTest>

Step Keys(const QString &keys)
{
    return {.action = Action::Keys, .text = keys};
}
Step Type(const QString &text)
{
    return {.action = Action::Type, .text = text};
}
Step Paste(const QString &text)
{
    return {.action = Action::Paste, .text = text};
}
Step OnClipboard(const QString &text)
{
    return {.action = Action::Clipboard, .text = text};
}
Step ClickAt(QPoint point)
{
    return {.action = Action::Click, .point = point};
}
Step RightClickAt(QPoint point)
{
    return {.action = Action::RightClick, .point = point};
}
Step LeaveAndComeBack()
{
    return {.action = Action::LeaveAndComeBack};
}
Step PressAndSee(Press press, const Picture &expected, const std::optional<Picture> &instead)
{
    return {.action = Action::Press, .press = press, .expected = expected, .instead = instead};
}

Step ClipboardShows(const Picture &expected)
{
    return {.action = Action::ClipboardShows, .expected = expected};
}

void RunScript(Window &window, const Script &script)
{
    int presses = 0;
    for (const Step &step : script) {
        switch (step.action) {
        case Action::Keys:
            CHECK(window.Keys(step.text));
            break;
        case Action::Type:
            CHECK(window.Type(step.text));
            break;
        case Action::Paste:
            CHECK(window.Paste(step.text));
            break;
        case Action::Clipboard:
            CHECK(window.SetClipboard(step.text));
            break;
        case Action::Click:
            CHECK(window.ClickAt(step.point));
            break;
        case Action::RightClick:
            CHECK(window.ClickAt(step.point, 3));
            break;
        case Action::LeaveAndComeBack:
            CHECK(window.LeaveAndComeBack());
            break;
        case Action::ClipboardShows: {
            QImage expected;
            CHECK(Render(step.expected, expected));
            QImage copied;
            CHECK(window.WaitForClipboardPicture(copied));
            if (!Same(copied, expected))
                QFAIL(qPrintable(
                    QStringLiteral("the clipboard's picture: %1 pixels differ from %2; "
                                   "saved %3")
                        .arg(DifferingPixels(copied, expected))
                        .arg(Describe(step.expected),
                             SaveMismatch(QStringLiteral("clipboard"), copied, expected))));
            break;
        }
        case Action::Press: {
            const QString press = QStringLiteral("press%1").arg(++presses);
            QImage expected;
            CHECK(Render(step.expected, expected));
            if (step.instead) {
                QImage instead;
                CHECK(Render(*step.instead, instead));
                QVERIFY2(
                    !Same(expected, instead),
                    qPrintable(QStringLiteral("%1: %2 looks the same as %3, so drawing the "
                                              "one for the other would go unseen")
                                   .arg(press, Describe(step.expected), Describe(*step.instead))));
            }
            QImage before;
            CHECK(window.GrabPicture(before));
            QVERIFY2(!Same(before, expected),
                     qPrintable(QStringLiteral("%1 would prove nothing: the picture shows %2 "
                                               "already")
                                    .arg(press, Describe(step.expected))));
            CHECK(window.PressButton(step.press));
            QImage seen;
            CHECK(window.WaitForPicture(before, expected, seen));
            const qsizetype differing = DifferingPixels(seen, expected);
            if (differing == 0)
                break;
            QString what = QStringLiteral("%1: %2 pixels differ from %3")
                               .arg(press)
                               .arg(differing)
                               .arg(Describe(step.expected));
            QImage instead;
            if (Same(seen, before))
                what += QStringLiteral("; the picture did not change");
            else if (step.instead && Render(*step.instead, instead).isEmpty() &&
                     Same(seen, instead))
                what += QStringLiteral("; it shows %1").arg(Describe(*step.instead));
            QFAIL(qPrintable(
                QStringLiteral("%1; saved %2").arg(what, SaveMismatch(press, seen, expected))));
        }
        }
    }
}
