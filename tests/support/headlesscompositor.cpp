// SPDX-License-Identifier: MIT
#include "headlesscompositor.h"

#include "childprocess.h"
#include "timeouts.h"
#include "toolrun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <utility>

namespace {

const QString socketName = QStringLiteral("wayland-test");

} // namespace

HeadlessCompositor::HeadlessCompositor(QProcessEnvironment environment, QString runtime, QSize size,
                                       int scale)
    : environment_(std::move(environment)), runtime_(std::move(runtime)), size_(size), scale_(scale)
{
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_);
}

HeadlessCompositor::~HeadlessCompositor()
{
    Stop(weston_);
}

QString HeadlessCompositor::Start(const QString &log)
{
    if (!QDir(runtime_).mkpath(QStringLiteral("screenshots")))
        return QStringLiteral("cannot make a folder for the screenshots in %1").arg(runtime_);
    DieWithTheTest(weston_);
    weston_.setProcessEnvironment(environment_);
    weston_.setStandardOutputFile(log);
    weston_.setStandardErrorFile(log, QIODevice::Append);
    // The headless backend draws nothing unless given a renderer; pixman
    // needs no graphics hardware. --debug lets any client take screenshots
    // and read the scene graph, which weston 10 otherwise refuses; with no
    // idle time the output never blanks, which would stop the screenshots.
    weston_.start(QStringLiteral("weston"),
                  {"--backend=headless-backend.so", "--use-pixman",
                   QStringLiteral("--width=%1").arg(size_.width()),
                   QStringLiteral("--height=%1").arg(size_.height()),
                   QStringLiteral("--scale=%1").arg(scale_), "--socket=" + socketName,
                   "--no-config", "--idle-time=0", "--debug"});
    if (!weston_.waitForStarted(startTimeoutMs))
        return QStringLiteral("cannot start weston (scripts/install-deps installs it): %1")
            .arg(weston_.errorString());
    // The socket is there once weston takes connections.
    const QString socket = QDir(runtime_).filePath(socketName);
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(socket)) {
        if (weston_.state() != QProcess::Running || clock.elapsed() > startTimeoutMs)
            return QStringLiteral("weston made no socket: %1").arg(ReadText(log));
        QThread::msleep(startPollMs);
    }
    return {};
}

QProcessEnvironment HeadlessCompositor::Environment() const
{
    QProcessEnvironment environment = environment_;
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socketName);
    return environment;
}

QString HeadlessCompositor::Screenshot(QImage &image) const
{
    // weston-screenshooter writes its PNG into the folder it runs in, named
    // by the time; env -C runs it in a folder that holds nothing else.
    const QDir folder(QDir(runtime_).filePath(QStringLiteral("screenshots")));
    const ToolRun run =
        RunTool(QStringLiteral("env"), {"-C", folder.path(), "weston-screenshooter"}, Environment(),
                {}, toolTimeoutMs);
    const QStringList written = folder.entryList(QDir::Files);
    for (const QString &name : written)
        image = QImage(folder.filePath(name)).convertToFormat(QImage::Format_RGB32);
    for (const QString &name : written)
        QFile::remove(folder.filePath(name));
    if (!run.Succeeded())
        return run.Describe();
    if (written.size() != 1 || image.isNull())
        return QStringLiteral("weston-screenshooter wrote %1 instead of one PNG")
            .arg(written.isEmpty() ? QStringLiteral("nothing") : written.join(u' '));
    return {};
}

QString HeadlessCompositor::SceneGraph(QString &text) const
{
    const ToolRun run =
        RunTool(QStringLiteral("weston-debug"), {"scene-graph"}, Environment(), {}, toolTimeoutMs);
    text = QString::fromUtf8(run.standardOutput);
    return run.Problem();
}
