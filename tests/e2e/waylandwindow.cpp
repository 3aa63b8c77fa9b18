// SPDX-License-Identifier: MIT
#include "waylandwindow.h"

#include "childprocess.h"
#include "framedarea.h"
#include "mismatchartifacts.h"
#include "picturecomparison.h"
#include "scratch.h"
#include "timeouts.h"
#include "windowdriver.h"
#include "windowlayout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

namespace {

// Generous, for a loaded machine: these only bound how long a window or a
// picture that never comes is waited for.
constexpr int windowTimeoutMs = 120000;
constexpr int pictureDeadlineMs = 30000;
constexpr int pollMs = 50;

// The button as the window names it under the C locale, in Slovak.
const QString buttonName = QStringLiteral("Tieňuj");

} // namespace

WaylandWindow::WaylandWindow(const HeadlessCompositor &compositor, const AccessibilityBus &bus)
    : compositor_(compositor), bus_(bus), technology_(bus.Connection())
{
}

WaylandWindow::~WaylandWindow()
{
    Stop(program_);
}

QString WaylandWindow::Open()
{
    output_ = NewRuntimeDirectory();
    if (output_.isEmpty())
        return QStringLiteral("cannot make a folder for what the program says");
    QProcessEnvironment environment = compositor_.Environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.SessionAddress());
    // Qt would take a desktop's AT-SPI bus named here over the session's.
    environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    // Qt shows its controls on the AT-SPI bus only while a screen reader
    // says it runs, which a session with none never says.
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    program_.setProcessEnvironment(environment);
    program_.setStandardOutputFile(QDir(output_).filePath(QStringLiteral("stdout")));
    program_.setStandardErrorFile(QDir(output_).filePath(QStringLiteral("stderr")));
    DieWithTheTest(program_);
    program_.start(windowProgram, {});
    if (!program_.waitForStarted(toolTimeoutMs))
        return QStringLiteral("cannot start %1: %2").arg(windowProgram, program_.errorString());

    // Visible before Qt has painted it, and the window of a case before may
    // still be on its way out: the one white picture area, in the same place
    // on two screenshots in a row, is the window ready to use.
    const QSize size = pictureArea.size() * compositor_.Scale();
    QElapsedTimer clock;
    clock.start();
    for (QList<QRect> before;;) {
        if (program_.state() != QProcess::Running)
            return QStringLiteral("brulomka ended before its window showed") + Whereabouts();
        QImage screen;
        if (QString problem = compositor_.Screenshot(screen); !problem.isEmpty())
            return problem;
        const QList<QRect> areas = FramedWhiteAreas(screen, size);
        if (areas.size() == 1 && areas == before) {
            pictureArea_ = areas.constFirst();
            break;
        }
        if (clock.elapsed() > windowTimeoutMs)
            return QStringLiteral("%1 white picture areas show").arg(areas.size()) + Whereabouts();
        before = areas;
        QThread::msleep(pollMs);
    }

    // The program registers its window tree once it runs its event loop.
    for (QString problem;;) {
        AccessibleObject button;
        problem = technology_.Program(program_.processId(), root_);
        if (problem.isEmpty())
            problem = technology_.Find(root_, QStringLiteral("push button"), buttonName, button);
        if (problem.isEmpty())
            return {};
        if (program_.state() != QProcess::Running || clock.elapsed() > windowTimeoutMs)
            return problem + Whereabouts();
        QThread::msleep(pollMs);
    }
}

QString WaylandWindow::Toplevel(QString &title, QString &applicationId, QRect &frame) const
{
    QString scene;
    if (QString problem = compositor_.SceneGraph(scene); !problem.isEmpty())
        return problem;
    // weston names each view by its role, its client's process and its
    // title and application id; the next line says where it lies.
    const QRegularExpressionMatch match =
        QRegularExpression(
            QStringLiteral(
                R"(role xdg_toplevel, PID %1, surface ID \d+, top-level window '(.*)' of (.*), 0x)"
                R"([0-9a-f]+\):\n\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\))")
                .arg(program_.processId()))
            .match(scene);
    if (!match.hasMatch())
        return QStringLiteral("the compositor shows no toplevel of brulomka: %1").arg(scene);
    title = match.captured(1);
    applicationId = match.captured(2);
    const auto at = [&](int i) { return match.captured(i).toInt() * compositor_.Scale(); };
    frame = QRect(QPoint(at(3), at(4)), QPoint(at(5) - 1, at(6) - 1));
    return {};
}

QRect WaylandWindow::ClientArea(QSize size) const
{
    return {pictureArea_.topLeft() - pictureArea.topLeft() * compositor_.Scale(), size};
}

QString WaylandWindow::SetText(const QString &role, const QString &name, const QString &text) const
{
    AccessibleObject control;
    if (QString problem = technology_.Find(root_, role, name, control); !problem.isEmpty())
        return problem;
    return technology_.SetText(control, text);
}

QString WaylandWindow::Press() const
{
    AccessibleObject button;
    if (QString problem =
            technology_.Find(root_, QStringLiteral("push button"), buttonName, button);
        !problem.isEmpty())
        return problem;
    return technology_.DoAction(button, QStringLiteral("Press"));
}

QString WaylandWindow::GrabClientArea(QSize size, QImage &image) const
{
    QImage screen;
    if (QString problem = compositor_.Screenshot(screen); !problem.isEmpty())
        return problem;
    image = screen.copy(ClientArea(size));
    return {};
}

QString WaylandWindow::GrabPicture(QImage &picture) const
{
    QImage screen;
    if (QString problem = compositor_.Screenshot(screen); !problem.isEmpty())
        return problem;
    picture = screen.copy(pictureArea_);
    return {};
}

QString WaylandWindow::WaitForPicture(const QImage &expected, QImage &seen) const
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (QString problem = GrabPicture(seen); !problem.isEmpty())
            return problem;
        if (Same(seen, expected) || clock.elapsed() > pictureDeadlineMs)
            return {};
        QThread::msleep(pollMs);
    }
}

QString WaylandWindow::SaveScreen() const
{
    QImage screen;
    if (QString problem = compositor_.Screenshot(screen); !problem.isEmpty())
        return problem;
    const QString path = ArtifactPath(QStringLiteral("output"));
    if (!screen.save(path))
        return QStringLiteral("cannot save %1").arg(path);
    qInfo("the output is in %s", qPrintable(path));
    return {};
}

QString WaylandWindow::Whereabouts() const
{
    const QString state =
        program_.state() == QProcess::Running
            ? QStringLiteral("; brulomka is running")
            : QStringLiteral("; brulomka ended with exit code %1").arg(program_.exitCode());
    const QString said = ReadText(QDir(output_).filePath(QStringLiteral("stderr"))).trimmed();
    QString scene;
    const QString problem = compositor_.SceneGraph(scene);
    return state + (said.isEmpty() ? QString() : QStringLiteral("; brulomka said: ") + said) +
           QStringLiteral("; the compositor shows: ") +
           (problem.isEmpty() ? scene.simplified() : problem);
}
