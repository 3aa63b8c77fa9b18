// SPDX-License-Identifier: MIT
#include "foremostwidget.h"
#include "tapplication.h"
#include "tbutton.h"
#include "tcolorbox.h"
#include "tedit.h"
#include "tlabel.h"
#include "translation.h"
#include "tspinedit.h"
#include "unit1.h"

#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenu>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace {

// Asks the test program to start as the window program starts, under the
// locale its environment gives, and print what its window says.
constexpr char printTexts[] = "--print-window-texts";

// The caption, the label, the button, the three hints and the text box.
QStringList WindowTexts()
{
    return {Form1->windowTitle(),      Form1->Label1->text(),       Form1->Button1->text(),
            Form1->Button1->toolTip(), Form1->SpinEdit1->toolTip(), Form1->ColorBox1->toolTip(),
            Form1->Edit1->Text()};
}

const QStringList slovak{"Brulomka",
                         "Text na brulomka",
                         "&Tieňuj",
                         "Po stlačení vytieňuje napísaný text.",
                         "Zmení veľkosť písma.",
                         "Zmení farbu písma.",
                         "sem píš"};
// The text box's text is what the first press draws, in any language.
const QStringList english{"Brulomka",
                          "Text for brulomka",
                          "&Shade",
                          "When pressed, shades the typed text.",
                          "Changes the font size.",
                          "Changes the font colour.",
                          "sem píš"};

// The context menu a right click in the middle of `target` asks for.
void RightClick(QWidget *target)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, target->rect().center(),
                            target->mapToGlobal(target->rect().center()));
    QApplication::sendEvent(target, &event);
}

int PrintWindowTexts(int argc, char *argv[])
{
    TApplication application(argc, argv);
    const Translation translation;
    application.CreateForm(Form1);
    std::fputs(WindowTexts().join(u'\n').toUtf8().constData(), stdout);
    delete Form1;
    return 0;
}

} // namespace

// The window's texts follow the user's locale: English where it asks for
// English, Slovak, the language they are written in, everywhere else.
class TestTranslation : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void chosenByLocale_data();
    void chosenByLocale();
    void chosenByEnvironment_data();
    void chosenByEnvironment();
    void colourIdentifiersStayAsTheyAre();
    void contextMenuSpeaksTheWindowsLanguage_data();
    void contextMenuSpeaksTheWindowsLanguage();
    void saveDialogSpeaksTheWindowsLanguage_data();
    void saveDialogSpeaksTheWindowsLanguage();

private:
    bool ShowWindowIn(const QString &locale);

    std::unique_ptr<Translation> translation_;
};

// The window made and shown under the locale's translation, as at start-up.
bool TestTranslation::ShowWindowIn(const QString &locale)
{
    translation_ = std::make_unique<Translation>(QLocale(locale));
    static_cast<TApplication *>(QCoreApplication::instance())->CreateForm(Form1);
    Form1->show();
    return QTest::qWaitForWindowExposed(Form1);
}

void TestTranslation::cleanup()
{
    delete Form1;
    Form1 = nullptr;
    translation_.reset();
}

void TestTranslation::chosenByLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("sk_SK") << "sk_SK" << slovak;
    QTest::newRow("en_US") << "en_US" << english;
    QTest::newRow("en_GB") << "en_GB" << english;
    QTest::newRow("C") << "C" << slovak;
    QTest::newRow("de_DE") << "de_DE" << slovak;
}

void TestTranslation::chosenByLocale()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, texts);

    translation_ = std::make_unique<Translation>(QLocale(locale));
    static_cast<TApplication *>(QCoreApplication::instance())->CreateForm(Form1);
    QCOMPARE(WindowTexts(), texts);
}

void TestTranslation::chosenByEnvironment_data()
{
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("sk_SK") << QStringList{"LANG=sk_SK.UTF-8"} << slovak;
    QTest::newRow("en_US") << QStringList{"LANG=en_US.UTF-8"} << english;
    QTest::newRow("C") << QStringList{"LANG=C"} << slovak;
    QTest::newRow("POSIX") << QStringList{"LC_ALL=POSIX"} << slovak;
    QTest::newRow("C.UTF-8") << QStringList{"LC_ALL=C.UTF-8"} << slovak;
    QTest::newRow("nothing set") << QStringList{} << slovak;
    QTest::newRow("de_DE falls back") << QStringList{"LANG=de_DE.UTF-8"} << slovak;
    // LANGUAGE lists the languages in the order the user prefers them.
    QTest::newRow("LANGUAGE=en over sk_SK")
        << QStringList{"LANGUAGE=en", "LANG=sk_SK.UTF-8"} << english;
    QTest::newRow("LANGUAGE=de:en") << QStringList{"LANGUAGE=de:en", "LANG=de_DE.UTF-8"} << english;
    QTest::newRow("LANGUAGE=sk:en") << QStringList{"LANGUAGE=sk:en", "LANG=en_US.UTF-8"} << slovak;
    QTest::newRow("LC_MESSAGES over LANG")
        << QStringList{"LC_MESSAGES=en_US.UTF-8", "LANG=sk_SK.UTF-8"} << english;
    QTest::newRow("LC_ALL over LC_MESSAGES")
        << QStringList{"LC_ALL=sk_SK.UTF-8", "LC_MESSAGES=en_US.UTF-8"} << slovak;
}

void TestTranslation::chosenByEnvironment()
{
    QFETCH(QStringList, variables);
    QFETCH(QStringList, texts);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        environment.remove(QString::fromLatin1(name));
    for (const QString &variable : variables)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(printTexts)});
    QVERIFY2(child.waitForFinished(60000), "the window program did not finish");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).split(u'\n'), texts);
}

void TestTranslation::colourIdentifiersStayAsTheyAre()
{
    translation_ = std::make_unique<Translation>(QLocale(QStringLiteral("en_US")));
    QCOMPARE(translation_->Language(), QStringLiteral("en"));
    static_cast<TApplication *>(QCoreApplication::instance())->CreateForm(Form1);
    QCOMPARE(Form1->Button1->text(), QStringLiteral("&Shade"));
    const auto names = ColorNames();
    QCOMPARE(Form1->ColorBox1->count(), qsizetype(names.size()));
    for (int i = 0; i < Form1->ColorBox1->count(); ++i)
        QCOMPARE(Form1->ColorBox1->itemText(i), QString::fromLatin1(names[i].identifier));
}

void TestTranslation::contextMenuSpeaksTheWindowsLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("items");

    const QStringList slovakMenu{"Späť",   "Znovu",     "Vystrihnúť",   "Kopírovať",
                                 "Vložiť", "Odstrániť", "Vybrať všetko"};
    const QStringList englishMenu{"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"};
    QTest::newRow("sk_SK, text box") << "sk_SK"
                                     << "Edit1" << slovakMenu;
    QTest::newRow("sk_SK, size box") << "sk_SK"
                                     << "SpinEdit1/edit" << slovakMenu;
    QTest::newRow("en_US, text box") << "en_US"
                                     << "Edit1" << englishMenu;
    // Where the window's texts stay Slovak, so do Qt's.
    QTest::newRow("de_DE, text box") << "de_DE"
                                     << "Edit1" << slovakMenu;
    QTest::newRow("C, text box") << "C"
                                 << "Edit1" << slovakMenu;
    QTest::newRow("sk_SK, picture area")
        << "sk_SK"
        << "Image1" << QStringList{"Kopírovať obrázok", "Uložiť obrázok ako…"};
    QTest::newRow("en_US, picture area")
        << "en_US"
        << "Image1" << QStringList{"Copy Picture", "Save Picture As…"};
}

// The menu a right click opens, read while it is open, as a person sees it;
// the picture area's runs an event loop of its own until it closes.
void TestTranslation::contextMenuSpeaksTheWindowsLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, box);
    QFETCH(QStringList, items);

    QVERIFY(ShowWindowIn(locale));
    QWidget *target = Form1;
    for (const QString &name : box.split(u'/'))
        target = target->findChild<QWidget *>(name);
    QVERIFY(target);

    QStringList seen;
    const WhenShown<QMenu> menu([&seen](QMenu &shown) {
        for (const QAction *action : shown.actions())
            if (!action->isSeparator())
                seen << action->text().section(u'\t', 0, 0).remove(u'&');
        shown.close();
    });
    RightClick(target);
    QTRY_VERIFY(menu.Shown());
    QCOMPARE(seen, items);
}

void TestTranslation::saveDialogSpeaksTheWindowsLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("buttons");

    // The distribution's Slovak catalogue of Qt has no texts for the
    // standard buttons; Cancel was English in a Slovak dialog.
    QTest::newRow("sk_SK") << "sk_SK" << QStringList{"Uložiť", "Zrušiť"};
    QTest::newRow("en_US") << "en_US" << QStringList{"Cancel", "Save"};
}

// The save dialog the picture area's menu opens, read while it is open.
void TestTranslation::saveDialogSpeaksTheWindowsLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, buttons);

    QVERIFY(ShowWindowIn(locale));
    QWidget *area = Form1->findChild<QWidget *>(QStringLiteral("Image1"));
    QVERIFY(area);

    QStringList seen;
    const WhenShown<QFileDialog> dialog([&seen](QFileDialog &shown) {
        for (const QAbstractButton *button : shown.findChild<QDialogButtonBox *>()->buttons())
            seen << button->text().remove(u'&');
        shown.reject();
    });
    const WhenShown<QMenu> menu([](QMenu &shown) {
        QAction *saveAs = shown.actions().constLast();
        shown.close();
        saveAs->trigger();
    });
    RightClick(area);
    QTRY_VERIFY(dialog.Shown());
    seen.sort();
    QCOMPARE(seen, buttons);
}

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], printTexts) == 0)
        return PrintWindowTexts(argc, argv);
    TApplication application(argc, argv);
    TestTranslation test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translation.moc"
