// SPDX-License-Identifier: MIT
#include "tapplication.h"
#include "tbutton.h"
#include "tcolorbox.h"
#include "tedit.h"
#include "timage.h"
#include "tlabel.h"
#include "translation.h"
#include "tspinedit.h"
#include "unit1.h"

#include <QAccessible>
#include <QTest>

#include <memory>

namespace {

// Found as assistive technology finds it: walking down from the window's interface.
QAccessibleInterface *Reach(QAccessibleInterface *from, const QObject *object)
{
    if (from->object() == object)
        return from;
    for (int i = 0; i < from->childCount(); ++i) {
        if (QAccessibleInterface *child = from->child(i)) {
            if (QAccessibleInterface *found = Reach(child, object))
                return found;
        }
    }
    return nullptr;
}

QAccessibleInterface *Reach(const QObject *object)
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(Form1);
    return window ? Reach(window, object) : nullptr;
}

// A path of object names below the window, such as "SpinEdit1/up"; empty for the window.
QWidget *Control(const QString &path)
{
    QWidget *control = Form1;
    for (const QString &name : path.split(u'/', Qt::SkipEmptyParts))
        control = control ? control->findChild<QWidget *>(name) : nullptr;
    return control;
}

QString Description(const QWidget *control)
{
    QAccessibleInterface *reached = Reach(control);
    return reached ? reached->text(QAccessible::Description) : QStringLiteral("(unreachable)");
}

QString EmptyPicture(const QString &language)
{
    return language == u"en" ? QStringLiteral("Empty so far, all white.")
                             : QStringLiteral("Zatiaľ prázdny, celý biely.");
}

} // namespace

// What the window tells assistive technology, in Slovak and in English.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void everyControlIsNamedAndDescribed_data();
    void everyControlIsNamedAndDescribed();
    void textBoxIsLabelledByTheCaption();
    void pictureTellsWhatItShows_data();
    void pictureTellsWhatItShows();
    void usableFromTheKeyboardAlone_data();
    void usableFromTheKeyboardAlone();

private:
    void Open(const QString &language);

    std::unique_ptr<Translation> translation_;
};

void TestAccessibility::Open(const QString &language)
{
    translation_ = std::make_unique<Translation>(QLocale(language));
    QCOMPARE(translation_->Language(), language);
    static_cast<TApplication *>(QCoreApplication::instance())->CreateForm(Form1);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void TestAccessibility::cleanup()
{
    delete Form1;
    Form1 = nullptr;
    translation_.reset();
}

void TestAccessibility::everyControlIsNamedAndDescribed_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    QTest::newRow("sk window") << "sk"
                               << "" << QAccessible::Window << "Brulomka"
                               << "";
    QTest::newRow("sk label") << "sk"
                              << "Label1" << QAccessible::StaticText << "Text na brulomka"
                              << "Pomenúva pole s textom, ktorý sa vytieňuje.";
    QTest::newRow("sk text box") << "sk"
                                 << "Edit1" << QAccessible::EditableText << "Text na brulomka"
                                 << "Text, ktorý tlačidlo Tieňuj nakreslí s tieňom.";
    QTest::newRow("sk size box") << "sk"
                                 << "SpinEdit1" << QAccessible::SpinBox << "Veľkosť písma"
                                 << "Zmení veľkosť písma.";
    // The size box's field has the focus, so it is what a screen reader speaks of.
    QTest::newRow("sk size field")
        << "sk"
        << "SpinEdit1/edit" << QAccessible::EditableText << "Veľkosť písma"
        << "Zmení veľkosť písma.";
    QTest::newRow("sk size up") << "sk"
                                << "SpinEdit1/up" << QAccessible::Button << "Zvýšiť"
                                << "";
    QTest::newRow("sk size down") << "sk"
                                  << "SpinEdit1/down" << QAccessible::Button << "Znížiť"
                                  << "";
    // Qt on Linux names a combo box by its entry and leaves its purpose to
    // the description.
    QTest::newRow("sk colour box") << "sk"
                                   << "ColorBox1" << QAccessible::ComboBox << "clMaroon"
                                   << "Zmení farbu písma.";
    QTest::newRow("sk button") << "sk"
                               << "Button1" << QAccessible::Button << "Tieňuj"
                               << "Po stlačení vytieňuje napísaný text.";
    QTest::newRow("sk picture") << "sk"
                                << "Image1" << QAccessible::Graphic << "Obrázok"
                                << "Zatiaľ prázdny, celý biely.";

    QTest::newRow("en window") << "en"
                               << "" << QAccessible::Window << "Brulomka"
                               << "";
    QTest::newRow("en label") << "en"
                              << "Label1" << QAccessible::StaticText << "Text for brulomka"
                              << "Names the box with the text to shade.";
    QTest::newRow("en text box") << "en"
                                 << "Edit1" << QAccessible::EditableText << "Text for brulomka"
                                 << "The text that the Shade button draws with its shadow.";
    QTest::newRow("en size box") << "en"
                                 << "SpinEdit1" << QAccessible::SpinBox << "Font size"
                                 << "Changes the font size.";
    QTest::newRow("en size field") << "en"
                                   << "SpinEdit1/edit" << QAccessible::EditableText << "Font size"
                                   << "Changes the font size.";
    QTest::newRow("en size up") << "en"
                                << "SpinEdit1/up" << QAccessible::Button << "Increase"
                                << "";
    QTest::newRow("en size down") << "en"
                                  << "SpinEdit1/down" << QAccessible::Button << "Decrease"
                                  << "";
    QTest::newRow("en colour box") << "en"
                                   << "ColorBox1" << QAccessible::ComboBox << "clMaroon"
                                   << "Changes the font colour.";
    QTest::newRow("en button") << "en"
                               << "Button1" << QAccessible::Button << "Shade"
                               << "When pressed, shades the typed text.";
    QTest::newRow("en picture") << "en"
                                << "Image1" << QAccessible::Graphic << "Picture"
                                << "Empty so far, all white.";
}

void TestAccessibility::everyControlIsNamedAndDescribed()
{
    QFETCH(QString, language);
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);

    Open(language);
    const QWidget *widget = Control(control);
    QVERIFY(widget);
    QAccessibleInterface *reached = Reach(widget);
    QVERIFY2(reached, "not reachable from the window's interface");
    QCOMPARE(reached->role(), role);
    QCOMPARE(reached->text(QAccessible::Name), name);
    QCOMPARE(reached->text(QAccessible::Description), description);
}

void TestAccessibility::textBoxIsLabelledByTheCaption()
{
    Open(QStringLiteral("sk"));
    QAccessibleInterface *textBox = Reach(Form1->Edit1);
    QVERIFY(textBox);
    const auto labels = textBox->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.constFirst().first->object(), Form1->Label1);
}

void TestAccessibility::pictureTellsWhatItShows_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("description");

    QTest::newRow("sk at start") << "sk"
                                 << "sem píš"
                                 << "1"
                                 << "clMaroon"
                                 << "Text „sem píš“, výška 1, farba clMaroon";
    QTest::newRow("en") << "en"
                        << "Brulomka"
                        << "60"
                        << "clRed"
                        << "Text “Brulomka”, height 60, colour clRed";
    // Markers in the text are the user's, not places for the height and colour.
    QTest::newRow("sk markers in the text") << "sk"
                                            << "%2 a %1"
                                            << "-5"
                                            << "clSilver"
                                            << "Text „%2 a %1“, výška -5, farba clSilver";
    // The height read, not the text shown: an empty box draws at 1.
    QTest::newRow("en empty") << "en"
                              << ""
                              << ""
                              << "clBtnFace"
                              << "Text “”, height 1, colour clBtnFace";
    QTest::newRow("sk hexadecimal size") << "sk"
                                         << "Ťažký kôň"
                                         << "$20"
                                         << "cl3DDkShadow"
                                         << "Text „Ťažký kôň“, výška 32, farba cl3DDkShadow";
}

void TestAccessibility::pictureTellsWhatItShows()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(QString, size);
    QFETCH(QString, colour);
    QFETCH(QString, description);

    Open(language);
    QCOMPARE(Description(Form1->Image1), EmptyPicture(language));
    Form1->Edit1->setText(text);
    Form1->SpinEdit1->findChild<TEdit *>(QStringLiteral("edit"))->setText(size);
    Form1->ColorBox1->setCurrentText(colour);
    QCOMPARE(Description(Form1->Image1), EmptyPicture(language));
    QTest::keyClick(Form1->Button1, Qt::Key_Space);
    QCOMPARE(Description(Form1->Image1), description);
}

void TestAccessibility::usableFromTheKeyboardAlone_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Qt::Key>("accelerator");
    QTest::addColumn<Qt::Key>("otherLetter");
    QTest::addColumn<QString>("description");

    QTest::newRow("sk") << "sk" << Qt::Key_T << Qt::Key_S
                        << "Text „Brulomka“, výška 60, farba clRed";
    // The underlined letter follows the caption's translation.
    QTest::newRow("en") << "en" << Qt::Key_S << Qt::Key_T
                        << "Text “Brulomka”, height 60, colour clRed";
}

void TestAccessibility::usableFromTheKeyboardAlone()
{
    QFETCH(QString, language);
    QFETCH(Qt::Key, accelerator);
    QFETCH(Qt::Key, otherLetter);
    QFETCH(QString, description);

    Open(language);
    QTRY_VERIFY(Form1->Button1->hasFocus());
    // Each stop of the tab order is a control that assistive technology knows
    // as focused and can name; typing there sets it.
    const auto tabTo = [](QWidget *control) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus == control || control->isAncestorOf(focus),
                 qPrintable(control->objectName()));
        QAccessibleInterface *reached = Reach(focus);
        QVERIFY2(reached, qPrintable(control->objectName()));
        QVERIFY(reached->state().focused);
        QVERIFY2(!reached->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
    };
    tabTo(Form1->Edit1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Brulomka"));
    QCOMPARE(Form1->Edit1->Text(), QStringLiteral("Brulomka"));
    tabTo(Form1->SpinEdit1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("60"));
    QCOMPARE(Form1->SpinEdit1->Text(), QStringLiteral("60"));
    QCOMPARE(Reach(Form1->SpinEdit1)->text(QAccessible::Value), QStringLiteral("60"));
    tabTo(Form1->ColorBox1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("clr"));
    QCOMPARE(Form1->ColorBox1->Selected(), clRed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(Form1->ColorBox1->Selected(), clLime);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(Form1->ColorBox1->Selected(), clRed);
    QCOMPARE(Reach(Form1->ColorBox1)->text(QAccessible::Name), QStringLiteral("clRed"));

    QTest::keyClick(QApplication::focusWidget(), otherLetter, Qt::AltModifier);
    QCOMPARE(Description(Form1->Image1), EmptyPicture(language));
    QTest::keyClick(QApplication::focusWidget(), accelerator, Qt::AltModifier);
    QCOMPARE(Description(Form1->Image1), description);
    QVERIFY(Form1->ColorBox1->hasFocus());
    tabTo(Form1->Button1);
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibility.moc"
