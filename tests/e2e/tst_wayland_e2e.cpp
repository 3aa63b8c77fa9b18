// SPDX-License-Identifier: MIT
#include "accessibilitybus.h"
#include "check.h"
#include "childprocess.h"
#include "headlesscompositor.h"
#include "mismatchartifacts.h"
#include "picturecomparison.h"
#include "renderedpicture.h"
#include "scratch.h"
#include "virtualscreen.h"
#include "waylandwindow.h"
#include "windowdriver.h"

#include <QHash>
#include <QImage>
#include <QTest>

#include <map>
#include <memory>
#include <optional>

Q_DECLARE_METATYPE(Picture)
Q_DECLARE_METATYPE(std::optional<Picture>)

// The window on a Wayland desktop: Qt's own Wayland platform, not X11 through
// Xwayland. The headless compositor has no input devices and a Wayland
// client cannot make input for another, so the window is used as assistive
// technology uses it, over AT-SPI; the caption is the title the compositor
// holds. Nor can anything here close the window as its decoration's close
// button would, so the program is stopped at each case's end and its exit
// goes unchecked here: a leak of its own at exit shows in the window tests on
// X11, which close it. (At exit on Wayland LeakSanitizer also finds the
// proxies of the globals Qt 6.4's Wayland plugin binds, which it never frees.)
class TestWaylandE2E : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void windowAtStart_data();
    void windowAtStart();
    void press_data();
    void press();

private:
    // One compositor for each output scale, started when first needed.
    QString Compositor(int scale, HeadlessCompositor *&compositor);
    // The window as it shows on X11 at start, to compare with.
    QString X11WindowAtStart(int scale, QImage &image);

    std::unique_ptr<AccessibilityBus> bus_;
    std::map<int, std::unique_ptr<HeadlessCompositor>> compositors_;
    std::unique_ptr<VirtualScreen> screen_;
    QHash<int, QImage> x11WindowsAtStart_;
};

void TestWaylandE2E::initTestCase()
{
    QVERIFY2(Scratch().isValid(), qPrintable(Scratch().errorString()));
    const QString runtime = NewRuntimeDirectory();
    QVERIFY(!runtime.isEmpty());
    bus_ = std::make_unique<AccessibilityBus>(CleanEnvironment(), runtime);
    CHECK(bus_->Start(Scratch().filePath(QStringLiteral("dbus.log"))));
    // Large enough for the X11 window at twice the density, as on Wayland.
    screen_ = std::make_unique<VirtualScreen>(CleanEnvironment(), QStringLiteral("2560x2048x24"));
    CHECK(screen_->Start(Scratch().filePath(QStringLiteral("xvfb.log"))));
}

void TestWaylandE2E::cleanupTestCase()
{
    compositors_.clear();
    screen_.reset();
    bus_.reset();
}

QString TestWaylandE2E::Compositor(int scale, HeadlessCompositor *&compositor)
{
    std::unique_ptr<HeadlessCompositor> &running = compositors_[scale];
    if (!running) {
        const QString runtime = NewRuntimeDirectory();
        if (runtime.isEmpty())
            return QStringLiteral("cannot make a runtime directory");
        // A 1280x1024 desktop at any scale, which the window fits wherever
        // the compositor places it.
        running = std::make_unique<HeadlessCompositor>(CleanEnvironment(), runtime,
                                                       QSize(1280, 1024), scale);
        if (QString problem = running->Start(
                Scratch().filePath(QStringLiteral("weston-scale-%1.log").arg(scale)));
            !problem.isEmpty()) {
            running.reset();
            return problem;
        }
    }
    compositor = running.get();
    return {};
}

QString TestWaylandE2E::X11WindowAtStart(int scale, QImage &image)
{
    if (const auto seen = x11WindowsAtStart_.constFind(scale); seen != x11WindowsAtStart_.cend()) {
        image = *seen;
        return {};
    }
    Window window(*screen_);
    if (QString problem = window.Open(scale); !problem.isEmpty())
        return problem;
    if (QString problem = window.Grab(image); !problem.isEmpty())
        return problem;
    x11WindowsAtStart_.insert(scale, image);
    return {};
}

void TestWaylandE2E::windowAtStart_data()
{
    QTest::addColumn<int>("scale");

    QTest::newRow("scale 1") << 1;
    // Wayland gives an output a whole scale, and its clients draw at it.
    QTest::newRow("scale 2") << 2;
}

// The window opens with its caption, and its client area shows the same
// controls and the same white picture area as on X11, pixel for pixel.
// Wayland tells a client nothing of where its window is, so where the
// compositor put it is not checked, only that Qt's decoration frames it.
void TestWaylandE2E::windowAtStart()
{
    QFETCH(int, scale);
    HeadlessCompositor *compositor = nullptr;
    CHECK(Compositor(scale, compositor));
    WaylandWindow window(*compositor, *bus_);
    CHECK(window.Open());

    QString title;
    QString applicationId;
    QRect frame;
    CHECK(window.Toplevel(title, applicationId, frame));
    QCOMPARE(title, QStringLiteral("Brulomka"));
    // What the compositor finds the desktop entry, and so the icon, by.
    QCOMPARE(applicationId, QStringLiteral(BRULOMKA_APP_ID));

    QImage x11;
    CHECK(X11WindowAtStart(scale, x11));
    const QRect client = window.ClientArea(x11.size());
    QVERIFY2(frame.contains(client),
             qPrintable(QStringLiteral("the client area %1,%2 %3x%4 lies outside the toplevel "
                                       "%5,%6 %7x%8")
                            .arg(client.x())
                            .arg(client.y())
                            .arg(client.width())
                            .arg(client.height())
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())));
    qInfo("the decoration adds %d pixels left, %d above, %d right and %d below",
          client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom());

    QImage seen;
    CHECK(window.GrabClientArea(x11.size(), seen));
    if (!Same(seen, x11))
        QFAIL(qPrintable(QStringLiteral("%1 pixels differ from the window on X11; saved %2")
                             .arg(DifferingPixels(seen, x11))
                             .arg(SaveMismatch(QStringLiteral("window"), seen, x11))));
    CHECK(window.SaveScreen());
}

void TestWaylandE2E::press_data()
{
    QTest::addColumn<int>("scale");
    // Given over AT-SPI before the press; a null one leaves the box as it is.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("size");
    QTest::addColumn<Picture>("expected");
    // What a likely fault would draw instead.
    QTest::addColumn<std::optional<Picture>>("instead");

    // The stored layout says 0 for the size box, below its range.
    QTest::newRow("at start") << 1 << QString() << QString() << Picture{}
                              << std::optional<Picture>(Picture{.height = 0});
    const QString text = QStringLiteral("Ťažký kôň");
    // A text the box did not take would leave its own.
    QTest::newRow("text and size given")
        << 1 << text << QStringLiteral("60") << Picture{.text = text, .height = 60}
        << std::optional<Picture>(Picture{.height = 60});
    // Tall letters with diacritics, whose curves a picture drawn at scale 1
    // and blown up shows in coarse steps.
    QTest::newRow("scale 2") << 2 << text << QStringLiteral("40")
                             << Picture{.text = text, .height = 40, .scale = 2}
                             << std::optional<Picture>(Picture{
                                    .text = text, .height = 40, .scale = 2, .enlarged = true});
}

// A press draws what brulomka-render draws for the same text, size and colour.
void TestWaylandE2E::press()
{
    QFETCH(int, scale);
    QFETCH(QString, text);
    QFETCH(QString, size);
    QFETCH(Picture, expected);
    QFETCH(std::optional<Picture>, instead);

    QImage wanted;
    CHECK(Render(expected, wanted));
    QImage mistaken;
    if (instead) {
        CHECK(Render(*instead, mistaken));
        QVERIFY2(!Same(wanted, mistaken),
                 qPrintable(QStringLiteral("%1 looks the same as %2, so drawing the one for the "
                                           "other would go unseen")
                                .arg(Describe(expected), Describe(*instead))));
    }

    HeadlessCompositor *compositor = nullptr;
    CHECK(Compositor(scale, compositor));
    WaylandWindow window(*compositor, *bus_);
    CHECK(window.Open());
    if (!text.isNull())
        CHECK(window.SetText(QStringLiteral("text"), QStringLiteral("Text na brulomka"), text));
    // The size box's field, which holds its text.
    if (!size.isNull())
        CHECK(window.SetText(QStringLiteral("text"), QStringLiteral("Veľkosť písma"), size));
    CHECK(window.Press());
    QImage seen;
    CHECK(window.WaitForPicture(wanted, seen));
    if (Same(seen, wanted)) {
        CHECK(window.SaveScreen());
        return;
    }
    QString what = QStringLiteral("%1 pixels differ from %2")
                       .arg(DifferingPixels(seen, wanted))
                       .arg(Describe(expected));
    if (AllWhite(seen))
        what += QStringLiteral("; the picture is still white");
    else if (instead && Same(seen, mistaken))
        what += QStringLiteral("; it shows %1").arg(Describe(*instead));
    QFAIL(qPrintable(QStringLiteral("%1; saved %2")
                         .arg(what, SaveMismatch(QStringLiteral("press"), seen, wanted))));
}

QTEST_GUILESS_MAIN(TestWaylandE2E)

#include "tst_wayland_e2e.moc"
