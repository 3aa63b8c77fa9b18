// SPDX-License-Identifier: MIT
#include "windowdriver.h"

#include "childprocess.h"
#include "mismatchartifacts.h"
#include "picturecomparison.h"
#include "scratch.h"
#include "timeouts.h"
#include "windowlayout.h"
#include "xserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

namespace {

// A loaded machine may take long to start the program, with its fonts and style.
constexpr int windowTimeoutMs = 120000;
// Generous, for a loaded machine: these only bound how long a picture that
// never comes is waited for.
constexpr int pictureDeadlineMs = 20000;
constexpr int pollMs = 50;
// A picture other than the expected one counts as final only after this many
// identical grabs in a row, so a repaint still on its way is not taken for it.
constexpr int grabsToSettle = 5;

} // namespace

Window::~Window()
{
    Stop(program_);
    if (clipboard_)
        Stop(*clipboard_);
}

QString Window::Open(double scale, const QStringList &locale)
{
    scale_ = scale;
    runtime_ = NewRuntimeDirectory();
    if (runtime_.isEmpty())
        return QStringLiteral("cannot make a runtime directory");
    QProcessEnvironment environment = screen_.Environment();
    environment.insert(extraEnvironment_);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_FONT_DPI"), QStringLiteral("96"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_);
    if (scale != 1)
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    if (!locale.isEmpty())
        environment.remove(QStringLiteral("LC_ALL"));
    for (const QString &variable : locale)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    program_.setProcessEnvironment(environment);
    program_.setStandardOutputFile(QDir(runtime_).filePath(QStringLiteral("stdout")));
    program_.setStandardErrorFile(QDir(runtime_).filePath(QStringLiteral("stderr")));
    DieWithTheTest(program_);
    program_.start(windowProgram, {});
    if (!program_.waitForStarted(toolTimeoutMs))
        return QStringLiteral("cannot start %1: %2").arg(windowProgram, program_.errorString());

    QString found;
    if (QString problem = FindWindow(found); !problem.isEmpty())
        return problem + Whereabouts();
    const QStringList ids = found.split(u'\n', Qt::SkipEmptyParts);
    if (ids.size() != 1)
        return QStringLiteral("expected one window called Brulomka, found %1").arg(ids.join(u' '));
    id_ = ids.constFirst();
    // Without a window manager nothing else gives the window the focus,
    // and the pointer out of the way can raise no tooltip over the picture.
    if (QString problem = Xdo({"windowfocus", "--sync", id_}); !problem.isEmpty())
        return problem;
    if (QString problem = Xdo({"mousemove", "0", "0"}); !problem.isEmpty())
        return problem;

    // The window is visible before Qt has painted it; the first press
    // must find the white picture area of a window ready to use.
    const QImage white = WhitePicture();
    QElapsedTimer clock;
    clock.start();
    for (int alike = 0;;) {
        QImage now;
        if (QString problem = GrabPicture(now); !problem.isEmpty())
            return problem;
        alike = Same(now, white) ? alike + 1 : 0;
        if (alike >= 2)
            return {};
        if (clock.elapsed() > pictureDeadlineMs)
            return QStringLiteral("the picture area is not white at start: %1")
                .arg(SaveMismatch(QStringLiteral("start"), now, white));
        QThread::msleep(pollMs);
    }
}

QString Window::Close()
{
    if (QString problem = SendDeleteWindow(screen_.Display(), id_.toULong()); !problem.isEmpty())
        return problem;
    if (!program_.waitForFinished(toolTimeoutMs))
        return QStringLiteral("the program is still running");
    if (program_.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("the program crashed") + StandardError();
    if (program_.exitCode() != 0)
        return QStringLiteral("the program ended with exit code %1").arg(program_.exitCode()) +
               StandardError();
    return {};
}

QString Window::FindWindow(QString &found)
{
    QProcess search;
    search.setProcessEnvironment(screen_.Environment());
    DieWithTheTest(search);
    search.start(QStringLiteral("xdotool"),
                 {"search", "--sync", "--onlyvisible", "--name", "^Brulomka$"});
    QElapsedTimer clock;
    clock.start();
    while (!search.waitForFinished(100)) {
        const bool ended = program_.waitForFinished(0);
        if (ended || clock.elapsed() > windowTimeoutMs) {
            Stop(search);
            return ended ? QStringLiteral("brulomka ended before its window showed")
                         : QStringLiteral("no window called Brulomka showed");
        }
    }
    if (search.exitStatus() != QProcess::NormalExit || search.exitCode() != 0)
        return QStringLiteral("xdotool search failed: %1")
            .arg(QString::fromLocal8Bit(search.readAllStandardError()).trimmed());
    found = QString::fromLatin1(search.readAllStandardOutput());
    return {};
}

QString Window::Geometry(QRect &geometry) const
{
    const ToolRun run = Xdotool({"getwindowgeometry", id_});
    if (!run.Succeeded())
        return run.Describe();
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Position: (-?\\d+),(-?\\d+).*Geometry: (\\d+)x(\\d+)"),
                           QRegularExpression::DotMatchesEverythingOption)
            .match(QString::fromLatin1(run.standardOutput));
    if (!match.hasMatch())
        return QStringLiteral("xdotool getwindowgeometry said: %1")
            .arg(QString::fromLatin1(run.standardOutput));
    geometry = QRect(QPoint(match.captured(1).toInt(), match.captured(2).toInt()),
                     QSize(match.captured(3).toInt(), match.captured(4).toInt()));
    return {};
}

QString Window::Whereabouts() const
{
    const QString state =
        program_.state() == QProcess::Running
            ? QStringLiteral("; brulomka is running")
            : QStringLiteral("; brulomka ended with exit code %1").arg(program_.exitCode());
    const ToolRun tree = RunOnScreen(QStringLiteral("xwininfo"), {"-root", "-tree"});
    return state + StandardError() + QStringLiteral("; the windows: ") +
           QString::fromLocal8Bit(tree.standardOutput).simplified();
}

QString Window::StandardError() const
{
    const QString text = ReadText(QDir(runtime_).filePath(QStringLiteral("stderr")));
    return text.isEmpty() ? QString() : QStringLiteral("; brulomka said: ") + text.trimmed();
}

ToolRun Window::RunOnScreen(const QString &tool, const QStringList &arguments) const
{
    return RunTool(tool, arguments, screen_.Environment(), {}, toolTimeoutMs);
}

ToolRun Window::Xdotool(const QStringList &arguments) const
{
    return RunOnScreen(QStringLiteral("xdotool"), arguments);
}

QString Window::Paste(const QString &text)
{
    if (QString problem = SetClipboard(text); !problem.isEmpty())
        return problem;
    return Keys(QStringLiteral("ctrl+v"));
}

QString Window::SetClipboard(const QString &text)
{
    if (clipboard_)
        Stop(*clipboard_);
    clipboard_ = std::make_unique<QProcess>();
    clipboard_->setProcessEnvironment(screen_.Environment());
    clipboard_->setProcessChannelMode(QProcess::MergedChannels);
    DieWithTheTest(*clipboard_);
    // In the foreground, xclip serves the selection until it is stopped.
    clipboard_->start(QStringLiteral("xclip"), {"-selection", "clipboard", "-quiet"});
    if (!clipboard_->waitForStarted(toolTimeoutMs))
        return QStringLiteral("cannot start xclip: %1").arg(clipboard_->errorString());
    clipboard_->write(text.toUtf8());
    clipboard_->closeWriteChannel();
    QByteArray said;
    QElapsedTimer clock;
    clock.start();
    // It says so once it owns the selection; a paste before would find none.
    while (!said.contains("Waiting for selection requests")) {
        if (clipboard_->state() != QProcess::Running || clock.elapsed() > toolTimeoutMs)
            return QStringLiteral("xclip did not take the clipboard: %1")
                .arg(QString::fromLocal8Bit(said));
        clipboard_->waitForReadyRead(100);
        said += clipboard_->readAll();
    }
    return {};
}

QString Window::ClickAt(QPoint point, int button) const
{
    const QPoint device = point * scale_;
    // Moving away at once leaves nothing hovered and no tooltip to come; a
    // menu the click opened stays open.
    return Xdo({"mousemove", "--window", id_, QString::number(device.x()),
                QString::number(device.y()), "click", QString::number(button), "mousemove", "0",
                "0"});
}

QString Window::LeaveAndComeBack() const
{
    QProcess other;
    other.setProcessEnvironment(screen_.Environment());
    other.setProcessChannelMode(QProcess::MergedChannels);
    DieWithTheTest(other);
    const QString name = QStringLiteral("another-program");
    other.start(QStringLiteral("xmessage"), {"-name", name, "-geometry", "+0+0", name});
    if (!other.waitForStarted(toolTimeoutMs))
        return QStringLiteral("cannot start xmessage: %1").arg(other.errorString());
    const ToolRun found = Xdotool({"search", "--sync", "--onlyvisible", "--classname", name});
    QString problem = found.Problem();
    const QString otherId = QString::fromLatin1(found.standardOutput).section(u'\n', 0, 0);
    // Qt takes the window for inactive only once the focus has stayed away
    // for a while (400 ms), in case it comes back to another of its windows.
    if (problem.isEmpty())
        problem = Xdo({"windowfocus", "--sync", otherId, "sleep", "1"});
    if (problem.isEmpty())
        problem = Xdo({"windowfocus", "--sync", id_});
    Stop(other);
    return problem;
}

QString Window::PressButton(Press press) const
{
    switch (press) {
    case Press::Click:
        return ClickAt(buttonCentre);
    case Press::AltT:
        return Keys(QStringLiteral("alt+t"));
    case Press::LetterT:
        return Type(QStringLiteral("T"));
    case Press::Space:
        return Keys(QStringLiteral("space"));
    case Press::Enter:
        return Keys(QStringLiteral("Return"));
    }
    return QStringLiteral("unknown way to press");
}

QString Window::Grab(QImage &image) const
{
    return Import(id_, image);
}

QString Window::Import(const QString &window, QImage &image) const
{
    const ToolRun run =
        RunOnScreen(QStringLiteral("import"), {"-silent", "-window", window, "png:-"});
    if (!run.Succeeded())
        return run.Describe() + StandardError();
    image = QImage::fromData(run.standardOutput, "PNG").convertToFormat(QImage::Format_RGB32);
    return image.isNull() ? QStringLiteral("import gave no PNG") : QString();
}

QString Window::GrabScreen(QImage &image) const
{
    return Import(QStringLiteral("root"), image);
}

QString Window::GrabPicture(QImage &picture) const
{
    QImage window;
    if (QString problem = Grab(window); !problem.isEmpty())
        return problem;
    picture = window.copy(DevicePictureArea());
    return {};
}

QRect Window::DevicePictureArea() const
{
    return {pictureArea.topLeft() * scale_, pictureArea.size() * scale_};
}

QString Window::WaitForPicture(const QImage &before, const QImage &expected, QImage &seen) const
{
    QImage previous;
    QElapsedTimer clock;
    clock.start();
    for (int alike = 0;;) {
        if (QString problem = GrabPicture(seen); !problem.isEmpty())
            return problem;
        alike = Same(seen, previous) ? alike + 1 : 0;
        previous = seen;
        const bool settled =
            Same(seen, expected) ? alike >= 2 : !Same(seen, before) && alike >= grabsToSettle;
        if (settled || clock.elapsed() > pictureDeadlineMs)
            return {};
        QThread::msleep(pollMs);
    }
}

QString Window::WaitUntilShown(const QImage &expected, int deadlineMs, QImage &seen) const
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (QString problem = GrabPicture(seen); !problem.isEmpty())
            return problem;
        if (Same(seen, expected) || clock.elapsed() > deadlineMs)
            return {};
        QThread::msleep(pollMs);
    }
}

QString Window::CopyOut(QString &copied)
{
    // With the clipboard left with no owner, what is read after the keys
    // can only be what the program put there.
    if (clipboard_)
        Stop(*clipboard_);
    if (QString problem = Keys(QStringLiteral("ctrl+a ctrl+c")); !problem.isEmpty())
        return problem;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const ToolRun run =
            RunOnScreen(QStringLiteral("xclip"), {"-out", "-selection", "clipboard"});
        if (run.Succeeded()) {
            copied = QString::fromUtf8(run.standardOutput);
            return {};
        }
        if (clock.elapsed() > pictureDeadlineMs)
            return QStringLiteral("nothing came to the clipboard: %1").arg(run.Describe());
        QThread::msleep(pollMs);
    }
}

QString Window::ReadClipboard(const QString &target, QByteArray &data) const
{
    const ToolRun run = RunOnScreen(QStringLiteral("xclip"),
                                    {"-out", "-selection", "clipboard", "-target", target});
    data = run.standardOutput;
    return run.Problem();
}

QString Window::WaitForClipboardPicture(QImage &picture) const
{
    QElapsedTimer clock;
    clock.start();
    for (QByteArray targets;;) {
        const bool offered =
            ReadClipboard(QStringLiteral("TARGETS"), targets).isEmpty() &&
            QString::fromLatin1(targets).split(u'\n').contains(QStringLiteral("image/png"));
        if (offered)
            break;
        if (clock.elapsed() > pictureDeadlineMs)
            return QStringLiteral("the clipboard offers no image/png, only: %1")
                .arg(QString::fromLatin1(targets).simplified());
        QThread::msleep(pollMs);
    }
    QByteArray png;
    if (QString problem = ReadClipboard(QStringLiteral("image/png"), png); !problem.isEmpty())
        return problem;
    if (!png.startsWith("\x89PNG"))
        return QStringLiteral("the clipboard's image/png is no PNG");
    picture = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
    return picture.isNull() ? QStringLiteral("the clipboard's PNG cannot be read") : QString();
}

QString Window::FocusNewWindow(const QString &title, QString &found) const
{
    // xdotool takes a regular expression, which such a title reads as itself.
    const QString name = QStringLiteral("^%1$").arg(title);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Fails while no window has the title.
        const ToolRun search = Xdotool({"search", "--onlyvisible", "--name", name});
        QStringList ids =
            QString::fromLatin1(search.standardOutput).split(u'\n', Qt::SkipEmptyParts);
        ids.removeAll(id_);
        if (!ids.isEmpty()) {
            found = ids.constFirst();
            return Xdo({"windowfocus", "--sync", found});
        }
        if (clock.elapsed() > windowTimeoutMs)
            return QStringLiteral("no window called %1 showed").arg(title) + Whereabouts();
        QThread::msleep(pollMs);
    }
}

QImage Window::WhitePicture() const
{
    QImage white(DevicePictureArea().size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    return white;
}
