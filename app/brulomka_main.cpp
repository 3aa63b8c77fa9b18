// SPDX-License-Identifier: MIT
#include "tapplication.h"
#include "translation.h"
#include "unit1.h"
#include "windowcommandline.h"

#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

// Without a display Qt would abort with a list of its platform plugins; one
// line says what is wrong and what works without one.
void CannotOpenDisplay(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type != QtFatalMsg)
        return;
    std::fputs("brulomka: cannot open a display; brulomka-render draws the picture without "
               "one\n",
               stderr);
    std::_Exit(1);
}

QString ClassName(const std::exception &exception)
{
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(exception).name(), nullptr, nullptr, &status), &std::free);
    return QString::fromLatin1(status == 0 ? name.get() : typeid(exception).name());
}

// The last resort for an exception that escaped start-up.
int ReportStartupFailure(const std::exception &exception)
{
    QString message = QString::fromLocal8Bit(exception.what());
    const QString fullStop =
        !message.isEmpty() && !message.endsWith(u'.') ? QStringLiteral(".") : QString();
    const QString text =
        QStringLiteral("Exception %1 in module %2 at %3.\n%4%5")
            .arg(ClassName(exception),
                 QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                 QString::asprintf("%p", static_cast<const void *>(&exception)), message, fullStop);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"), text,
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> answered = AnswerHelpOrVersion(argc, argv))
        return *answered;
    const QtMessageHandler standardHandler = qInstallMessageHandler(CannotOpenDisplay);
    TApplication Application(argc, argv);
    qInstallMessageHandler(standardHandler);
    const Translation translation;
    // Names the desktop entry, and so the icon, that the desktop shows for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral(BRULOMKA_APP_ID));
    try {
        Application.Initialize();
        Application.CreateForm(Form1);
        return Application.Run();
    } catch (const std::exception &exception) {
        return ReportStartupFailure(exception);
    }
}
