// SPDX-License-Identifier: MIT
#include "tapplication.h"
#include "tform.h"

#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

// An object whose handler fails, as a program's handler may.
class Failing : public QObject
{
public:
    explicit Failing(std::string message) : message_(std::move(message)) {}

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error(message_);
        return QObject::event(event);
    }

private:
    std::string message_;
};

// A window whose layout cannot be built.
class BrokenForm : public TForm
{
public:
    static inline BrokenForm **reference = nullptr;
    static inline bool setWhileBuilding = false;

    void Build()
    {
        setWhileBuilding = reference && *reference == this;
        LoadLayout(QStringLiteral(":/no/such/layout.ui"));
    }
};

struct Box
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

} // namespace

class TestTApplication : public QObject
{
    Q_OBJECT

private slots:
    void titleComesFromTheExecutable_data();
    void titleComesFromTheExecutable();
    void failingHandlerIsReportedAndTheLoopGoesOn_data();
    void failingHandlerIsReportedAndTheLoopGoesOn();
    void aFormThatCannotBeBuiltIsNotKept();
};

void TestTApplication::titleComesFromTheExecutable_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("title");

    QTest::newRow("plain") << "/usr/bin/brulomka"
                           << "brulomka";
    QTest::newRow("capitals") << "/opt/BRULOMKA"
                              << "Brulomka";
    QTest::newRow("extension") << "Brulomka.exe"
                               << "Brulomka";
    QTest::newRow("first dot") << "/a.b/Tie.nuj.x"
                               << "Tie";
    QTest::newRow("non-ASCII") << "ŤAŽKÝ"
                               << "Ťažký";
}

void TestTApplication::titleComesFromTheExecutable()
{
    QFETCH(QString, executable);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(executable), title);
}

void TestTApplication::failingHandlerIsReportedAndTheLoopGoesOn_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("a full stop is added") << "Zlyhalo"
                                          << "Zlyhalo.";
    QTest::newRow("after a digit too") << "Chyba 42"
                                       << "Chyba 42.";
    QTest::newRow("one is enough") << "Zlyhalo."
                                   << "Zlyhalo.";
    QTest::newRow("not after what sorts before it") << "Pozor!"
                                                    << "Pozor!";
    QTest::newRow("nor after a bracket") << "(chyba)"
                                         << "(chyba)";
    QTest::newRow("empty") << ""
                           << "";
}

void TestTApplication::failingHandlerIsReportedAndTheLoopGoesOn()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);

    Box box;
    QTimer::singleShot(0, [&] {
        auto *shownBox = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(shownBox);
        box = {shownBox->windowTitle(), shownBox->text(), shownBox->icon(),
               shownBox->standardButtons()};
        shownBox->accept();
    });
    Failing failing(message.toStdString());
    QEvent event(QEvent::User);
    QApplication::sendEvent(&failing, &event);

    QCOMPARE(box.title, static_cast<TApplication *>(qApp)->Title());
    QCOMPARE(box.text, shown);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The application goes on delivering events.
    bool delivered = false;
    QTimer::singleShot(0, [&] { delivered = true; });
    QTRY_VERIFY(delivered);
}

void TestTApplication::aFormThatCannotBeBuiltIsNotKept()
{
    BrokenForm *form = nullptr;
    BrokenForm::reference = &form;
    auto *application = static_cast<TApplication *>(qApp);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, application->CreateForm(form));
    QVERIFY(BrokenForm::setWhileBuilding);
    QCOMPARE(form, nullptr);
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    TestTApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tapplication.moc"
