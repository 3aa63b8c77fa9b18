#include "childprocess.h"
#include "fontconfiguration.h"
#include "residentmemory.h"
#include "virtualscreen.h"
#include "xserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

namespace {

const QString program = QStringLiteral(BRULOMKA);
const QString renderProgram = QStringLiteral(BRULOMKA_RENDER);

// Typed as a person with a Slovak keyboard types it.
const QString withDiacritics = QStringLiteral("Ťažký kôň");

// Places in the client area, from the stored layout.
const QRect pictureArea(8, 72, 497, 273);
const QPoint buttonCentre(368 + 73 / 2, 32 + 25 / 2);
const QPoint insideTextBox(8 + 100, 32 + 8);
// The arrows are a column at the size box's right edge, up above down.
const QPoint upArrow(256 + 49 - 7, 32 + 5);
const QPoint downArrow(256 + 49 - 7, 32 + 16);

// Generous, for a loaded machine: these only bound how long a hung tool or a
// picture that never comes is waited for.
constexpr int toolTimeoutMs = 30000;
// A loaded machine may take long to start the program, with its fonts and style.
constexpr int windowTimeoutMs = 120000;
constexpr int pictureDeadlineMs = 20000;
constexpr int pollMs = 50;
// A picture other than the expected one counts as final only after this many
// identical grabs in a row, so a repaint still on its way is not taken for it.
constexpr int grabsToSettle = 5;

// Fails the calling test function with the message a helper returned.
#define CHECK(expression)                                                                          \
    do {                                                                                           \
        const QString problem_ = (expression);                                                     \
        QVERIFY2(problem_.isEmpty(), qPrintable(problem_));                                        \
    } while (false)

// What brulomka-render is asked to draw; the defaults are the window's at start.
struct Picture
{
    QString text = QStringLiteral("sem píš");
    int height = 1;
    QString color = QStringLiteral("clMaroon");
    // Device pixels per pixel, as on a dense screen.
    double scale = 1;
    // Drawn at scale 1 and blown up to the scale, as a program that ignored
    // the screen's density would show it.
    bool enlarged = false;
    // The fontconfig configuration both programs draw with; empty for the system's.
    QString fonts{};
};

QString Describe(const Picture &picture)
{
    // A long text by its start and length, so that a message stays readable.
    constexpr qsizetype shown = 40;
    const QString text = picture.text.size() <= shown ? picture.text
                                                      : QStringLiteral("%1… (%2 characters)")
                                                            .arg(picture.text.left(shown))
                                                            .arg(picture.text.size());
    QString description =
        QStringLiteral("\"%1\", height %2, %3").arg(text).arg(picture.height).arg(picture.color);
    if (!picture.fonts.isEmpty())
        description += QStringLiteral(", with the fonts of %1").arg(picture.fonts);
    if (picture.enlarged)
        description += QStringLiteral(", drawn at scale 1 and enlarged to %1").arg(picture.scale);
    else if (picture.scale != 1)
        description += QStringLiteral(", at scale %1").arg(picture.scale);
    return description;
}

enum class Action
{
    Keys,
    Type,
    Paste,
    Click,
    Press
};

// The ways a person presses the button.
enum class Press
{
    Click,
    AltT,
    LetterT,
    Space,
    Enter
};

struct Step
{
    Action action = Action::Keys;
    // The keys (xdotool names, space-separated) or the text to type or paste.
    QString text{};
    QPoint point{};
    Press press = Press::Click;
    Picture expected{};
    // What a likely fault would draw instead; it must differ from the expected
    // picture, or the comparison could not catch that fault.
    std::optional<Picture> instead{};
};

using Script = QList<Step>;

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
Step ClickAt(QPoint point)
{
    return {.action = Action::Click, .point = point};
}
Step PressAndSee(Press press, const Picture &expected,
                 const std::optional<Picture> &instead = std::nullopt)
{
    return {.action = Action::Press, .press = press, .expected = expected, .instead = instead};
}

} // namespace

Q_DECLARE_METATYPE(Script)

namespace {

struct Outcome
{
    // Empty when the tool ran and exited 0.
    QString error;
    QByteArray output;
};

Outcome Run(const QString &tool, const QStringList &arguments,
            const QProcessEnvironment &environment, const QByteArray &input = {})
{
    const QString command = (QStringList{tool} + arguments).join(u' ');
    QProcess process;
    process.setProcessEnvironment(environment);
    DieWithTheTest(process);
    process.start(tool, arguments);
    Outcome outcome;
    if (!process.waitForStarted(toolTimeoutMs)) {
        outcome.error = QStringLiteral("%1: %2 (scripts/install-deps installs the tools)")
                            .arg(command, process.errorString());
        return outcome;
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(toolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        outcome.error = QStringLiteral("%1 did not finish").arg(command);
        return outcome;
    }
    outcome.output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        outcome.error = QStringLiteral("%1 failed with exit code %2: %3")
                            .arg(command)
                            .arg(process.exitCode())
                            .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    return outcome;
}

// Only the colour counts: PNG readers differ in the alpha they give an opaque picture.
qsizetype DifferingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return std::max<qsizetype>(qsizetype{a.width()} * a.height(),
                                   qsizetype{b.width()} * b.height());
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    qsizetype count = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto *l = reinterpret_cast<const QRgb *>(left.constScanLine(y));
        const auto *r = reinterpret_cast<const QRgb *>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x)
            count += ((l[x] ^ r[x]) & 0xFFFFFF) != 0;
    }
    return count;
}

bool Same(const QImage &a, const QImage &b)
{
    return DifferingPixels(a, b) == 0;
}

// Matching pixels faded, differing ones magenta, so a stray pixel stands out.
QImage DiffImage(const QImage &seen, const QImage &expected)
{
    const QSize size = seen.size().expandedTo(expected.size());
    QImage diff(size, QImage::Format_RGB32);
    const QRect seenRect = seen.rect();
    const QRect expectedRect = expected.rect();
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QPoint at(x, y);
            const bool both = seenRect.contains(at) && expectedRect.contains(at);
            const QRgb pixel = both ? expected.pixel(at) : 0;
            if (both && ((seen.pixel(at) ^ pixel) & 0xFFFFFF) == 0)
                diff.setPixel(at,
                              qRgb(255 - (255 - qRed(pixel)) / 4, 255 - (255 - qGreen(pixel)) / 4,
                                   255 - (255 - qBlue(pixel)) / 4));
            else
                diff.setPixel(at, qRgb(255, 0, 255));
        }
    }
    return diff;
}

QString ArtifactDirectory()
{
    const QString chosen = qEnvironmentVariable("BRULOMKA_E2E_ARTIFACTS");
    return chosen.isEmpty() ? QDir::temp().filePath(QStringLiteral("e2e-artifacts")) : chosen;
}

// Named after the test function and row, so a run's failures do not overwrite each other.
QString ArtifactPath(const QString &what)
{
    QString name = QString::fromLatin1(QTest::currentTestFunction());
    if (const char *tag = QTest::currentDataTag())
        name += u'-' + QString::fromUtf8(tag);
    name += u'-' + what;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]+")), QStringLiteral("_"));
    QDir().mkpath(ArtifactDirectory());
    return QDir(ArtifactDirectory()).filePath(name + QStringLiteral(".png"));
}

// Saves what was seen, what was expected and where they differ; returns where.
QString SaveMismatch(const QString &what, const QImage &seen, const QImage &expected)
{
    const QString seenPath = ArtifactPath(what + QStringLiteral("-seen"));
    seen.save(seenPath);
    expected.save(ArtifactPath(what + QStringLiteral("-expected")));
    DiffImage(seen, expected).save(ArtifactPath(what + QStringLiteral("-diff")));
    return seenPath.chopped(QStringLiteral("-seen.png").size()) + QStringLiteral("-*.png");
}

// The run's scratch space: runtime directories of its own for each program.
QTemporaryDir &Scratch()
{
    static QTemporaryDir scratch(QDir::temp().filePath(QStringLiteral("e2e-XXXXXX")));
    return scratch;
}

QString NewRuntimeDirectory()
{
    static int made = 0;
    const QString path = Scratch().filePath(QStringLiteral("runtime-%1").arg(++made));
    // Qt refuses a runtime directory that others can enter.
    if (!QDir().mkpath(path) ||
        !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return {};
    return path;
}

// The picture brulomka-render writes for the same inputs; each drawn once a run.
QString Render(const Picture &picture, QImage &image)
{
    static QHash<QString, QImage> drawn;
    const QString key = Describe(picture) + u'\n' + picture.text;
    if (const auto found = drawn.constFind(key); found != drawn.constEnd()) {
        image = *found;
        return {};
    }
    if (picture.enlarged) {
        Picture small = picture;
        small.scale = 1;
        small.enlarged = false;
        if (QString problem = Render(small, image); !problem.isEmpty())
            return problem;
        // Nearest neighbour, as a painter does by default, and rounded as the window rounds.
        image = image.scaled(image.size() * picture.scale, Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
        drawn.insert(key, image);
        return {};
    }
    QProcessEnvironment environment = CleanEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), NewRuntimeDirectory());
    if (!picture.fonts.isEmpty())
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), picture.fonts);
    // From standard input, which takes a text of any length and any character;
    // the final line break is not part of it.
    QStringList arguments{"--text-file", "-",           "--height", QString::number(picture.height),
                          "--color",     picture.color, "--output", "-"};
    // Left out at 1, so those pictures show the renderer's own default.
    if (picture.scale != 1)
        arguments << "--scale" << QString::number(picture.scale);
    const Outcome outcome =
        Run(renderProgram, arguments, environment, (picture.text + u'\n').toUtf8());
    if (!outcome.error.isEmpty())
        return outcome.error;
    image = QImage::fromData(outcome.output, "PNG");
    if (image.isNull())
        return QStringLiteral("brulomka-render wrote no PNG for %1").arg(Describe(picture));
    drawn.insert(key, image);
    return {};
}

// A running brulomka and its window, driven by real X input.
class Window
{
public:
    explicit Window(const VirtualScreen &screen) : screen_(screen) {}

    ~Window()
    {
        Stop(program_);
        if (clipboard_)
            Stop(*clipboard_);
    }

    // For the next Open, on top of the screen's environment.
    void Set(const QString &name, const QString &value) { extraEnvironment_.insert(name, value); }

    // A scale other than 1 stands for a dense screen, as Qt's own factor gives
    // one. Locale variables such as LANG=en_US.UTF-8 take the place of the C locale.
    QString Open(double scale = 1, const QStringList &locale = {})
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
        program_.start(program, {});
        if (!program_.waitForStarted(toolTimeoutMs))
            return QStringLiteral("cannot start %1: %2").arg(program, program_.errorString());

        QString found;
        if (QString problem = FindWindow(found); !problem.isEmpty())
            return problem + Whereabouts();
        const QStringList ids = found.split(u'\n', Qt::SkipEmptyParts);
        if (ids.size() != 1)
            return QStringLiteral("expected one window called Brulomka, found %1")
                .arg(ids.join(u' '));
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

    // The search waits for the window; a program that ends first ends the wait.
    QString FindWindow(QString &found)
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

    QString Id() const { return id_; }

    // Without a window manager the window is its client area, where the
    // program put it.
    QString Geometry(QRect &geometry) const
    {
        const Outcome outcome = Xdotool({"getwindowgeometry", id_});
        if (!outcome.error.isEmpty())
            return outcome.error;
        const QRegularExpressionMatch match =
            QRegularExpression(
                QStringLiteral("Position: (-?\\d+),(-?\\d+).*Geometry: (\\d+)x(\\d+)"),
                QRegularExpression::DotMatchesEverythingOption)
                .match(QString::fromLatin1(outcome.output));
        if (!match.hasMatch())
            return QStringLiteral("xdotool getwindowgeometry said: %1")
                .arg(QString::fromLatin1(outcome.output));
        geometry = QRect(QPoint(match.captured(1).toInt(), match.captured(2).toInt()),
                         QSize(match.captured(3).toInt(), match.captured(4).toInt()));
        return {};
    }
    QProcess &Process() { return program_; }
    // For a window that never came: whether the program still runs, what it
    // said and which windows the server has.
    QString Whereabouts() const
    {
        const QString state =
            program_.state() == QProcess::Running
                ? QStringLiteral("; brulomka is running")
                : QStringLiteral("; brulomka ended with exit code %1").arg(program_.exitCode());
        const Outcome tree =
            Run(QStringLiteral("xwininfo"), {"-root", "-tree"}, screen_.Environment());
        return state + StandardError() + QStringLiteral("; the windows: ") +
               QString::fromLocal8Bit(tree.output).simplified();
    }

    QString StandardError() const
    {
        const QString text = ReadText(QDir(runtime_).filePath(QStringLiteral("stderr")));
        return text.isEmpty() ? QString() : QStringLiteral("; brulomka said: ") + text.trimmed();
    }

    Outcome Xdotool(const QStringList &arguments) const
    {
        return Run(QStringLiteral("xdotool"), arguments, screen_.Environment());
    }

    QString Xdo(const QStringList &arguments) const { return Xdotool(arguments).error; }

    QString Keys(const QString &keys) const
    {
        return Xdo(QStringList{"key"} + keys.split(u' ', Qt::SkipEmptyParts));
    }

    // A character the keyboard lacks after all still gets a key bound just
    // before it; the pause gives the program a chance to read the new map. It
    // stays well within the colour box's type-ahead interval.
    QString Type(const QString &text) const { return Xdo({"type", "--delay", "50", "--", text}); }

    // Typing refuses some characters a person can still paste.
    QString Paste(const QString &text)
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
        return Keys(QStringLiteral("ctrl+v"));
    }

    // The point is in the layout's pixels; xdotool moves in the screen's.
    QString ClickAt(QPoint point) const
    {
        const QPoint device = point * scale_;
        // Moving away at once leaves nothing hovered and no tooltip to come.
        return Xdo({"mousemove", "--window", id_, QString::number(device.x()),
                    QString::number(device.y()), "click", "1", "mousemove", "0", "0"});
    }

    QString PressButton(Press press) const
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

    // What the X server shows of the window, as a screenshot would.
    QString Grab(QImage &image) const
    {
        const Outcome outcome = Run(QStringLiteral("import"), {"-silent", "-window", id_, "png:-"},
                                    screen_.Environment());
        if (!outcome.error.isEmpty())
            return outcome.error + StandardError();
        image = QImage::fromData(outcome.output, "PNG").convertToFormat(QImage::Format_RGB32);
        return image.isNull() ? QStringLiteral("import gave no PNG") : QString();
    }

    QString GrabPicture(QImage &picture) const
    {
        QImage window;
        if (QString problem = Grab(window); !problem.isEmpty())
            return problem;
        picture = window.copy(DevicePictureArea());
        return {};
    }

    // Rounded as Qt rounds the window and brulomka-render its picture, so at
    // a scale of 1.5 the half pixels at the far edges fall inside.
    QRect DevicePictureArea() const
    {
        return {pictureArea.topLeft() * scale_, pictureArea.size() * scale_};
    }

    // The picture once it has stopped changing: as soon as it shows the
    // expected one, else once something else has held still for a while, or
    // whatever it shows at the deadline.
    QString WaitForPicture(const QImage &before, const QImage &expected, QImage &seen) const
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

    // The expected picture, which a backlog of input may take long to reach,
    // or whatever the picture shows at the deadline.
    QString WaitUntilShown(const QImage &expected, int deadlineMs, QImage &seen) const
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

    // Copies the focused box's whole text to the clipboard with the keys a
    // person uses, and reads it from there.
    QString CopyOut(QString &copied)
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
            const Outcome outcome = Run(QStringLiteral("xclip"),
                                        {"-out", "-selection", "clipboard"}, screen_.Environment());
            if (outcome.error.isEmpty()) {
                copied = QString::fromUtf8(outcome.output);
                return {};
            }
            if (clock.elapsed() > pictureDeadlineMs)
                return QStringLiteral("nothing came to the clipboard: %1").arg(outcome.error);
            QThread::msleep(pollMs);
        }
    }

    QImage WhitePicture() const
    {
        QImage white(DevicePictureArea().size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        return white;
    }

private:
    const VirtualScreen &screen_;
    QProcess program_;
    std::unique_ptr<QProcess> clipboard_;
    QString runtime_;
    QProcessEnvironment extraEnvironment_;
    QString id_;
    double scale_ = 1;
};

} // namespace

class TestWindowE2E : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void firstPress_data();
    void firstPress() { Perform(); }
    void emptySizeBox_data();
    void emptySizeBox() { Perform(); }
    void sizeOutOfRange_data();
    void sizeOutOfRange() { Perform(); }
    void sizeBoxText_data();
    void sizeBoxText() { Perform(); }
    void colourTypeAhead_data();
    void colourTypeAhead() { Perform(); }
    void secondPress_data();
    void secondPress() { Perform(); }
    void denseScreen_data();
    void denseScreen();

    void windowAtStart();
    void languageFollowsTheLocale_data();
    void languageFollowsTheLocale();
    void closingEndsTheProgram();
    void noDisplay_data();
    void noDisplay();
    void screenshot();

    void soak();
    void longPaste();
    void pastedControlCharacters_data();
    void pastedControlCharacters();
    void sizeBoxEdges_data();
    void sizeBoxEdges() { Perform(); }
    void arialUnavailable();
    void noFontAtAll();

private:
    void Perform();
    void Perform(Window &window, const Script &script);
    QString WindowAtStart(const QStringList &locale, QImage &image);

    std::unique_ptr<VirtualScreen> screen_;
    // Screenshots of the window at start, by the locale it was started under.
    QHash<QString, QImage> windowsAtStart_;
};

void TestWindowE2E::initTestCase()
{
    QVERIFY2(Scratch().isValid(), qPrintable(Scratch().errorString()));
    // A 1280x1024 screen at twice the density, so a window scaled for it
    // still lies wholly on it: a screenshot leaves out what is off the screen.
    screen_ = std::make_unique<VirtualScreen>(CleanEnvironment(), QStringLiteral("2560x2048x24"));
    CHECK(screen_->Start(Scratch().filePath(QStringLiteral("xvfb.log"))));
    CHECK(AddKeys(screen_->Display(), withDiacritics));
}

void TestWindowE2E::cleanupTestCase()
{
    screen_.reset();
}

// Runs the row's script in a fresh window.
void TestWindowE2E::Perform()
{
    QFETCH(Script, script);
    Window window(*screen_);
    CHECK(window.Open());
    Perform(window, script);
}

void TestWindowE2E::Perform(Window &window, const Script &script)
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
        case Action::Click:
            CHECK(window.ClickAt(step.point));
            break;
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

void TestWindowE2E::firstPress_data()
{
    QTest::addColumn<Script>("script");

    // The stored layout says 0 for the size box, below its range.
    const Picture atStart;
    const Picture storedSize{.height = 0};
    // The button has the focus at start, so its own keys press it.
    QTest::newRow("click") << Script{PressAndSee(Press::Click, atStart, storedSize)};
    QTest::newRow("typing T") << Script{PressAndSee(Press::LetterT, atStart, storedSize)};
    QTest::newRow("Space") << Script{PressAndSee(Press::Space, atStart, storedSize)};
    QTest::newRow("Enter") << Script{PressAndSee(Press::Enter, atStart, storedSize)};
}

void TestWindowE2E::emptySizeBox_data()
{
    QTest::addColumn<Script>("script");

    // Tab selects the whole "1", so BackSpace leaves the box empty. An empty
    // box reads as its least value; whether it stays empty shows in what a 7
    // typed at its end makes of it afterwards.
    const Step empty = Keys(QStringLiteral("Tab Tab BackSpace"));
    const Step seven = Type(QStringLiteral("7"));
    const Step pressSeven = PressAndSee(Press::AltT, {.height = 7}, Picture{.height = 17});
    QTest::newRow("click") << Script{empty, PressAndSee(Press::Click, {}, Picture{.height = 0}),
                                     Keys(QStringLiteral("Tab Tab End")), seven, pressSeven};
    QTest::newRow("Alt+T") << Script{empty, PressAndSee(Press::AltT, {}, Picture{.height = 0}),
                                     Keys(QStringLiteral("End")), seven, pressSeven};
}

void TestWindowE2E::sizeOutOfRange_data()
{
    QTest::addColumn<Script>("script");

    // A click takes the focus from the size box, which then brings its number
    // into range before the button reads it; Alt+T leaves the focus where it is.
    const Step toSize = Keys(QStringLiteral("Tab Tab"));
    QTest::newRow("500, click, then Alt+T")
        << Script{toSize, Type(QStringLiteral("500")),
                  PressAndSee(Press::Click, {.height = 200}, Picture{.height = 500}),
                  // Only the colour changes, so the second picture differs from
                  // the first and shows the 200 the box now holds.
                  Keys(QStringLiteral("Tab Tab Tab")), Type(QStringLiteral("cln")),
                  PressAndSee(Press::AltT, {.height = 200, .color = QStringLiteral("clNavy")},
                              Picture{.height = 500, .color = QStringLiteral("clNavy")})};
    // Tab takes the focus away as a click does.
    QTest::newRow("500, Tab, Alt+T")
        << Script{toSize, Type(QStringLiteral("500")), Keys(QStringLiteral("Tab")),
                  PressAndSee(Press::AltT, {.height = 200}, Picture{.height = 500})};
    const struct
    {
        const char *name;
        const char *typed;
        Press press;
        int height;
        int instead;
    } rows[] = {
        {"500, Alt+T", "500", Press::AltT, 500, 200}, {"201, click", "201", Press::Click, 200, 201},
        {"-5, Alt+T", "-5", Press::AltT, -5, 1},      {"-5, click", "-5", Press::Click, 1, -5},
        {"0, Alt+T", "0", Press::AltT, 0, 1},         {"0, click", "0", Press::Click, 1, 0},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << Script{
            toSize, Type(QString::fromLatin1(row.typed)),
            PressAndSee(row.press, {.height = row.height}, Picture{.height = row.instead})};
}

void TestWindowE2E::sizeBoxText_data()
{
    QTest::addColumn<Script>("script");

    // Tab selects the box's whole text, which the paste or typing replaces.
    const Step toSize = Keys(QStringLiteral("Tab Tab"));
    const auto click = [](int height, int instead) {
        return PressAndSee(Press::Click, {.height = height}, Picture{.height = instead});
    };
    QTest::newRow("pasted $20") << Script{toSize, Paste(QStringLiteral("$20")), click(32, 20)};
    // Typing refuses the $, leaving a decimal 20.
    QTest::newRow("typed $20") << Script{toSize, Type(QStringLiteral("$20")), click(20, 32)};
    // Text that is no number counts as the least value, and steps from it.
    QTest::newRow("pasted abc") << Script{toSize, Paste(QStringLiteral("abc")), click(1, 0)};
    QTest::newRow("pasted abc, Up")
        << Script{toSize, Paste(QStringLiteral("abc")), Keys(QStringLiteral("Up")), click(2, 1)};
    QTest::newRow("pasted abc, up arrow")
        << Script{toSize, Paste(QStringLiteral("abc")), ClickAt(upArrow), click(2, 1)};
    QTest::newRow("pasted abc, down arrow")
        << Script{toSize, Paste(QStringLiteral("abc")), ClickAt(downArrow), click(1, 0)};
    QTest::newRow("pasted abc, Down, Alt+T")
        << Script{toSize, Paste(QStringLiteral("abc")), Keys(QStringLiteral("Down")),
                  PressAndSee(Press::AltT, {.height = 1}, Picture{.height = 0})};
}

void TestWindowE2E::colourTypeAhead_data()
{
    QTest::addColumn<Script>("script");

    // Tall enough for the front copy's colour to fill more than a few pixels.
    const Step tall = Type(QStringLiteral("40"));
    const struct
    {
        const char *typed;
        const char *color;
    } rows[] = {{"clr", "clRed"}, {"clsi", "clSilver"}, {"CLSK", "clSkyBlue"}, {"clb", "clBlack"}};
    for (const auto &row : rows)
        QTest::addRow("%s", row.typed) << Script{
            Keys(QStringLiteral("Tab Tab")), tall, Keys(QStringLiteral("Tab")),
            Type(QString::fromLatin1(row.typed)),
            PressAndSee(Press::Click, {.height = 40, .color = QString::fromLatin1(row.color)},
                        Picture{.height = 40})};
}

void TestWindowE2E::secondPress_data()
{
    QTest::addColumn<Script>("script");

    // A first picture tall enough that anything left of it would show.
    const Picture first{.height = 60};
    const Step toSize = Keys(QStringLiteral("Tab Tab"));
    const Step sixty = Type(QStringLiteral("60"));
    QTest::newRow("Brulomka, by clicks")
        << Script{toSize,
                  sixty,
                  PressAndSee(Press::Click, first),
                  Keys(QStringLiteral("Tab")),
                  Type(QStringLiteral("Brulomka")),
                  PressAndSee(Press::Click, {.text = QStringLiteral("Brulomka"), .height = 60})};
    QTest::newRow("with diacritics, by Alt+T")
        << Script{toSize,
                  sixty,
                  PressAndSee(Press::AltT, first),
                  Keys(QStringLiteral("shift+Tab")),
                  Type(withDiacritics),
                  PressAndSee(Press::AltT, {.text = withDiacritics, .height = 60})};
    // A click in the text box does not select its text, Ctrl+A does.
    QTest::newRow("shorter, select all")
        << Script{toSize,
                  sixty,
                  PressAndSee(Press::Click, first),
                  ClickAt(insideTextBox),
                  Keys(QStringLiteral("ctrl+a")),
                  Type(QStringLiteral("a")),
                  PressAndSee(Press::Click, {.text = QStringLiteral("a"), .height = 60})};
}

void TestWindowE2E::denseScreen_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<Script>("script");

    const QString text = QStringLiteral("Ťažký");
    // At 1.5 the window and the picture end on half pixels, which Qt and
    // brulomka-render both round up.
    const struct
    {
        const char *name;
        double scale;
        QSize windowSize;
    } rows[] = {{"factor 2", 2, {1010, 690}}, {"factor 1.5", 1.5, {758, 518}}};
    for (const auto &row : rows)
        QTest::newRow(row.name)
            << row.scale
            << row.windowSize
            // The button has the focus at start; Tab takes it to the text box.
            << Script{
                   Keys(QStringLiteral("Tab ctrl+a")), Type(text), Keys(QStringLiteral("Tab")),
                   Type(QStringLiteral("40")),
                   // Tall letters with diacritics, whose curves a blown-up
                   // picture draws in coarse steps.
                   PressAndSee(
                       Press::AltT, {.text = text, .height = 40, .scale = row.scale},
                       Picture{.text = text, .height = 40, .scale = row.scale, .enlarged = true})};
}

// The whole window grows with the screen's density, and the picture is drawn
// at the screen's own resolution rather than enlarged.
void TestWindowE2E::denseScreen()
{
    QFETCH(double, scale);
    QFETCH(QSize, windowSize);
    QFETCH(Script, script);
    Window window(*screen_);
    CHECK(window.Open(scale));
    QRect geometry;
    CHECK(window.Geometry(geometry));
    QCOMPARE(geometry.size(), windowSize);
    Perform(window, script);
}

void TestWindowE2E::windowAtStart()
{
    Window window(*screen_);
    CHECK(window.Open());

    const Outcome name = window.Xdotool({"getwindowname", window.Id()});
    CHECK(name.error);
    QCOMPARE(QString::fromUtf8(name.output), QStringLiteral("Brulomka\n"));

    QRect geometry;
    CHECK(window.Geometry(geometry));
    QCOMPARE(geometry.topLeft(), QPoint(204, 145));
    QCOMPARE(geometry.size(), QSize(505, 345));

    QImage picture;
    CHECK(window.GrabPicture(picture));
    const QImage white = window.WhitePicture();
    // Not QVERIFY2, which would build its message, and save the images, either way.
    if (!Same(picture, white))
        QFAIL(qPrintable(QStringLiteral("%1 pixels of the picture area are not white; saved %2")
                             .arg(DifferingPixels(picture, white))
                             .arg(SaveMismatch(QStringLiteral("picture"), picture, white))));
}

QString TestWindowE2E::WindowAtStart(const QStringList &locale, QImage &image)
{
    const QString key = locale.join(u' ');
    if (const auto seen = windowsAtStart_.constFind(key); seen != windowsAtStart_.cend()) {
        image = *seen;
        return {};
    }
    Window window(*screen_);
    if (QString problem = window.Open(1, locale); !problem.isEmpty())
        return problem;
    if (QString problem = window.Grab(image); !problem.isEmpty())
        return problem;
    windowsAtStart_.insert(key, image);
    return {};
}

void TestWindowE2E::languageFollowsTheLocale_data()
{
    QTest::addColumn<QStringList>("locale");
    QTest::addColumn<bool>("english");

    QTest::newRow("sk_SK") << QStringList{"LANG=sk_SK.UTF-8"} << false;
    QTest::newRow("de_DE falls back") << QStringList{"LANG=de_DE.UTF-8"} << false;
    QTest::newRow("C") << QStringList{"LANG=C"} << false;
    QTest::newRow("en_US") << QStringList{"LANG=en_US.UTF-8"} << true;
    QTest::newRow("LANGUAGE=en over sk_SK")
        << QStringList{"LANGUAGE=en", "LANG=sk_SK.UTF-8"} << true;
}

// The real program shows its English window where the locale asks for
// English, and elsewhere the Slovak one that every other case here sees under
// the C.UTF-8 locale. Which texts each one holds, the window tests check.
void TestWindowE2E::languageFollowsTheLocale()
{
    QFETCH(QStringList, locale);
    QFETCH(bool, english);

    QImage slovak;
    CHECK(WindowAtStart({}, slovak));
    QImage inEnglish;
    CHECK(WindowAtStart({QStringLiteral("LC_ALL=en_US.UTF-8")}, inEnglish));
    QVERIFY2(!Same(slovak, inEnglish), "the English window looks like the Slovak one");
    QImage seen;
    CHECK(WindowAtStart(locale, seen));
    if (!Same(seen, english ? inEnglish : slovak))
        QFAIL(qPrintable(
            QStringLiteral("the window is not the %1 one; saved %2")
                .arg(english ? QStringLiteral("English") : QStringLiteral("Slovak"),
                     SaveMismatch(QStringLiteral("window"), seen, english ? inEnglish : slovak))));
}

// As a window manager's close button would; xdotool has no command that asks
// a window to close, only ones that destroy it or kill its program.
void TestWindowE2E::closingEndsTheProgram()
{
    Window window(*screen_);
    CHECK(window.Open());
    CHECK(SendDeleteWindow(screen_->Display(), window.Id().toULong()));
    QProcess &process = window.Process();
    QVERIFY2(process.waitForFinished(toolTimeoutMs), "the program is still running");
    QVERIFY2(process.exitStatus() == QProcess::NormalExit,
             qPrintable(QStringLiteral("it crashed") + window.StandardError()));
    QVERIFY2(process.exitCode() == 0,
             qPrintable(QStringLiteral("exit code %1").arg(process.exitCode()) +
                        window.StandardError()));
}

void TestWindowE2E::noDisplay_data()
{
    QTest::addColumn<QString>("display");

    QTest::newRow("no DISPLAY") << QString();
    // A display number no X server listens on.
    QTest::newRow("DISPLAY with no server") << QStringLiteral(":4093");
    QTest::newRow("DISPLAY that is no display name") << QStringLiteral("no display");
}

void TestWindowE2E::noDisplay()
{
    QFETCH(QString, display);

    QProcessEnvironment environment = CleanEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), NewRuntimeDirectory());
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess process;
    process.setProcessEnvironment(environment);
    DieWithTheTest(process);
    process.start(program, {});
    QVERIFY2(process.waitForStarted(toolTimeoutMs), qPrintable(process.errorString()));
    process.closeWriteChannel();
    if (!process.waitForFinished(toolTimeoutMs)) {
        Stop(process);
        QFAIL("it kept running without a display");
    }
    const QByteArray error = process.readAllStandardError();
    const QString said = QStringLiteral("exit code %1, standard error \"%2\"")
                             .arg(process.exitCode())
                             .arg(QString::fromLocal8Bit(error));
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 1,
             qPrintable(said));
    QVERIFY2(error.count('\n') == 1 && error.endsWith('\n') && error.size() > 1, qPrintable(said));
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
}

// The whole window after a press, for the README; the picture is checked as in
// the other cases so a wrong one is never saved.
void TestWindowE2E::screenshot()
{
    Window window(*screen_);
    CHECK(window.Open());
    Perform(window, Script{Keys(QStringLiteral("Tab Tab")), Type(QStringLiteral("60")),
                           PressAndSee(Press::Click, {.height = 60})});
    if (QTest::currentTestFailed())
        return;
    QImage image;
    CHECK(window.Grab(image));
    QDir().mkpath(ArtifactDirectory());
    const QString path = QDir(ArtifactDirectory()).filePath(QStringLiteral("window.png"));
    QVERIFY2(image.save(path), qPrintable(path));
    qInfo("the window is in %s", qPrintable(path));
}

namespace {

// What the user does before one press of the soak, and what it then draws.
struct SoakPress
{
    // xdotool key names. The soak types by naming keys: xdotool's type takes
    // every argument after it as text, so it cannot be followed by more.
    QStringList keys;
    Picture expected;
};

// The key names of plain letters and digits are the characters themselves.
QStringList KeysOf(const QString &text)
{
    QStringList keys;
    for (const QChar c : text)
        keys << QString(c);
    return keys;
}

// Press number i of the soak, from a window whose focus is on the button and
// whose colour box is at entry colourIndex, which it moves.
SoakPress SoakStep(int i, int &colourIndex)
{
    // The colour box's first entries, which Down and Up walk through.
    static const QStringList colours{"clBlack", "clMaroon", "clGreen", "clOlive", "clNavy"};
    static const QStringList words{"Brulomka", "sem", "Tienuj", "x", "kon", "Zltucky"};
    static const QStringList pressKeys{"space", "Return", "t", "alt+t"};

    SoakPress press;
    // Tab selects the whole text of the box it enters, which typing replaces.
    const QString text = i % 11 == 0 ? QString() : words[i % words.size()] + QString::number(i);
    press.keys << QStringLiteral("Tab");
    press.keys << (text.isEmpty() ? QStringList{QStringLiteral("BackSpace")} : KeysOf(text));
    // 0 and the numbers above 200 are brought into range when Tab leaves the box.
    const int typedHeight = i * 37 % 230;
    press.keys << QStringLiteral("Tab") << KeysOf(QString::number(typedHeight));
    const bool down = i % 6 < 3;
    colourIndex += down ? 1 : -1;
    press.keys << QStringLiteral("Tab") << (down ? QStringLiteral("Down") : QStringLiteral("Up"))
               << QStringLiteral("Tab") << pressKeys[i % pressKeys.size()];
    press.expected = {
        .text = text, .height = std::clamp(typedHeight, 1, 200), .color = colours[colourIndex]};
    return press;
}

} // namespace

// Thousands of presses by real keys in one window, the text, the height and
// the colour changed before each, after some to warm up: no crash, and the
// memory it holds stays put.
void TestWindowE2E::soak()
{
    constexpr int warmUpPresses = 200;
    constexpr int soakPresses = 2000;
    constexpr int pressesPerCommand = 100;
    // The keys come much faster than a person types; a slow build may take
    // long to work through them.
    constexpr int backlogDeadlineMs = 180000;

    Window window(*screen_);
    CHECK(window.Open());
    const qint64 pid = window.Process().processId();
    int colourIndex = 1;
    qint64 before = 0;
    for (int first = 0; first < warmUpPresses + soakPresses; first += pressesPerCommand) {
        QStringList command{"key", "--delay", "0"};
        Picture last;
        for (int i = first; i < first + pressesPerCommand; ++i) {
            const SoakPress press = SoakStep(i, colourIndex);
            command << press.keys;
            last = press.expected;
        }
        CHECK(window.Xdo(command));
        QImage expected;
        CHECK(Render(last, expected));
        QImage seen;
        CHECK(window.WaitUntilShown(expected, backlogDeadlineMs, seen));
        if (!Same(seen, expected))
            QFAIL(qPrintable(QStringLiteral("after press %1: %2 pixels differ from %3%4; saved %5")
                                 .arg(first + pressesPerCommand)
                                 .arg(DifferingPixels(seen, expected))
                                 .arg(Describe(last), window.Whereabouts(),
                                      SaveMismatch(QStringLiteral("soak"), seen, expected))));
        if (first + pressesPerCommand == warmUpPresses)
            before = ResidentKiB(pid);
    }
    const qint64 after = ResidentKiB(pid);
    QVERIFY(before > 0 && after > 0);
    qInfo("%d presses by keys after %d to warm up: resident %lld kB before, %lld kB after, growth "
          "%lld kB",
          soakPresses, warmUpPresses, before, after, after - before);
    if (MemoryIsSanitized)
        QSKIP("resident memory says nothing under AddressSanitizer");
    QVERIFY2(after - before < AllowedGrowthKiB,
             qPrintable(QStringLiteral("resident memory grew by %1 kB").arg(after - before)));
}

// A pasted text of a million characters is kept whole, drawn, and the window
// goes on drawing.
void TestWindowE2E::longPaste()
{
    QString text;
    while (text.size() < 1'000'000)
        text += QStringLiteral("sem píš ");
    text.truncate(1'000'000);
    Window window(*screen_);
    CHECK(window.Open());
    Perform(window, Script{Keys(QStringLiteral("Tab Tab")), Type(QStringLiteral("40")),
                           Keys(QStringLiteral("shift+Tab")), Paste(text),
                           PressAndSee(Press::AltT, {.text = text, .height = 40},
                                       Picture{.text = QStringLiteral("sem píš"), .height = 40})});
    if (QTest::currentTestFailed())
        return;
    // The picture shows only the text's start; the clipboard all of it.
    QString copied;
    CHECK(window.CopyOut(copied));
    QCOMPARE(copied.size(), text.size());
    QVERIFY(copied == text);
    Perform(window,
            Script{Keys(QStringLiteral("Tab Tab")), Type(QStringLiteral("clr")),
                   PressAndSee(Press::AltT, {.text = text, .height = 40, .color = "clRed"})});
}

void TestWindowE2E::pastedControlCharacters_data()
{
    QTest::addColumn<QString>("pasted");
    // What a box that kept only part of it would draw; null where that part
    // would look the same.
    QTest::addColumn<QString>("part");

    QTest::newRow("line break") << QStringLiteral("sem\npíš") << QStringLiteral("sem");
    QTest::newRow("CR LF") << QStringLiteral("sem\r\npíš") << QStringLiteral("sem");
    QTest::newRow("final line break") << QStringLiteral("sem píš\n") << QString();
    QTest::newRow("tab") << QStringLiteral("sem\tpíš") << QStringLiteral("sem");
    QTest::newRow("NUL") << QStringLiteral("sem") + QChar(0) + QStringLiteral("píš")
                         << QStringLiteral("sem");
}

// A paste is taken as it is, line breaks and control characters included,
// and drawn as brulomka-render draws the same text.
void TestWindowE2E::pastedControlCharacters()
{
    QFETCH(QString, pasted);
    QFETCH(QString, part);

    std::optional<Picture> instead;
    if (!part.isNull())
        instead = Picture{.text = part, .height = 40};
    Window window(*screen_);
    CHECK(window.Open());
    // Tall enough for every character to show; Tab back to the text box
    // selects its text, which the paste replaces.
    Perform(window, Script{Keys(QStringLiteral("Tab Tab")), Type(QStringLiteral("40")),
                           Keys(QStringLiteral("shift+Tab")), Paste(pasted),
                           PressAndSee(Press::AltT, {.text = pasted, .height = 40}, instead)});
    if (QTest::currentTestFailed())
        return;
    QString copied;
    CHECK(window.CopyOut(copied));
    QCOMPARE(copied, pasted);
}

void TestWindowE2E::sizeBoxEdges_data()
{
    QTest::addColumn<Script>("script");

    // A tall first picture, so that a press that draws nothing inside the
    // picture area still shows; Alt+T leaves the focus in the size box and
    // Ctrl+A selects its text for the next paste or typing to replace.
    const Script start{Keys(QStringLiteral("Tab Tab")), Type(QStringLiteral("60")),
                       PressAndSee(Press::AltT, {.height = 60}), Keys(QStringLiteral("ctrl+a"))};
    const struct
    {
        const char *name;
        bool paste;
        const char *text;
        Press press;
        int height;
        // A likely misreading, or the height itself where none would show.
        int instead;
    } rows[] = {
        // Alt+T reads the text as it stands.
        {"pasted -2147483648, Alt+T", true, "-2147483648", Press::AltT, INT_MIN, 1},
        {"pasted 2147483648, Alt+T", true, "2147483648", Press::AltT, 1, INT_MIN},
        {"pasted $FFFFFFFF, Alt+T", true, "$FFFFFFFF", Press::AltT, -1, 1},
        {"pasted 0x100000000, Alt+T", true, "0x100000000", Press::AltT, 1, 0},
        {"pasted +$1, Alt+T", true, "+$1", Press::AltT, 1, 1},
        {"pasted \" 12\", Alt+T", true, " 12", Press::AltT, 12, 1},
        {"pasted \"12 \", Alt+T", true, "12 ", Press::AltT, 1, 12},
        // A click takes the focus away first, which brings a number into range.
        {"pasted -2147483648, click", true, "-2147483648", Press::Click, 1, INT_MIN},
        {"pasted $FFFFFFFF, click", true, "$FFFFFFFF", Press::Click, 1, -1},
        {"pasted 2147483648, click", true, "2147483648", Press::Click, 1, 200},
        {"pasted \" 12\", click", true, " 12", Press::Click, 12, 1},
        // Typing drops what is not a digit, a sign or the decimal separator.
        {"typed -2147483648, Alt+T", false, "-2147483648", Press::AltT, INT_MIN, 1},
        {"typed 2147483648, Alt+T", false, "2147483648", Press::AltT, 1, INT_MIN},
        {"typed 0x100000000, Alt+T", false, "0x100000000", Press::AltT, 100000000, 1},
        {"typed +$1, Alt+T", false, "+$1", Press::AltT, 1, 1},
        {"typed \" 12\", Alt+T", false, " 12", Press::AltT, 12, 1},
        {"typed \"12 \", Alt+T", false, "12 ", Press::AltT, 12, 1},
    };
    for (const auto &row : rows) {
        const QString text = QString::fromLatin1(row.text);
        std::optional<Picture> instead;
        if (row.instead != row.height)
            instead = Picture{.height = row.instead};
        QTest::newRow(row.name) << start + Script{row.paste ? Paste(text) : Type(text),
                                                  PressAndSee(row.press, {.height = row.height},
                                                              instead)};
    }
}

// Without Arial or a face with its metrics, the window starts and draws in
// the face fontconfig puts in its place, as brulomka-render does.
void TestWindowE2E::arialUnavailable()
{
    QVERIFY2(QDir(DejaVuFonts).exists(), "scripts/install-deps installs the DejaVu fonts");
    const QString fonts =
        FontConfiguration(Scratch().filePath(QStringLiteral("without-arial")), {DejaVuFonts}, true);
    QVERIFY(!fonts.isEmpty());
    Window window(*screen_);
    window.Set(QStringLiteral("FONTCONFIG_FILE"), fonts);
    CHECK(window.Open());
    Perform(window, Script{Keys(QStringLiteral("Tab Tab")), Type(QStringLiteral("60")),
                           PressAndSee(Press::AltT, {.height = 60, .fonts = fonts},
                                       Picture{.height = 60})});
}

// With no font at all the window still starts, takes presses and closes.
void TestWindowE2E::noFontAtAll()
{
    const QString fonts =
        FontConfiguration(Scratch().filePath(QStringLiteral("fontless")), {}, false);
    QVERIFY(!fonts.isEmpty());
    Window window(*screen_);
    window.Set(QStringLiteral("FONTCONFIG_FILE"), fonts);
    CHECK(window.Open());
    QImage before;
    CHECK(window.GrabPicture(before));
    CHECK(window.Keys(QStringLiteral("Tab Tab")));
    CHECK(window.Type(QStringLiteral("60")));
    CHECK(window.Keys(QStringLiteral("alt+t")));
    QImage seen;
    CHECK(window.WaitForPicture(before, before, seen));
    seen.save(ArtifactPath(QStringLiteral("picture")));
    CHECK(SendDeleteWindow(screen_->Display(), window.Id().toULong()));
    QProcess &process = window.Process();
    QVERIFY2(process.waitForFinished(toolTimeoutMs), "the program is still running");
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             qPrintable(QStringLiteral("exit code %1").arg(process.exitCode()) +
                        window.StandardError()));
}

QTEST_GUILESS_MAIN(TestWindowE2E)

#include "tst_window_e2e.moc"
