// SPDX-License-Identifier: MIT
// How brulomka starts, as a person sees it, against its six controls made in
// code with plain Qt widgets, and against a bare Qt Widgets window: the time
// from launching the program until its window shows its first picture, and
// the memory it holds once it sits idle. All run on an X server
// of the bench's own with no window manager, so that nothing else draws on the
// screen or delays the windows, and no program is changed to tell when it
// is ready: the bench watches the screen.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>

#include <X11/extensions/damagewire.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Each launch takes most of a second, so this keeps a run under a minute.
constexpr int repetitions = 21;
// A window counts as up and idle this long after its first picture.
constexpr auto idlePause = 500ms;
constexpr auto giveUp = 20s;

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "brulomka-bench-startup: %s\n", what);
    std::exit(1);
}

// However the bench ends, even killed, what it started ends with it rather
// than lingering on a screen nobody watches.
void EndWithBench(QProcess &process, int signal)
{
    process.setChildProcessModifier([signal] { prctl(PR_SET_PDEATHSIG, signal); });
}

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> Own(T *reply)
{
    return Reply<T>(reply, &std::free);
}

// A virtual screen: Xvfb on a display nobody else uses. With -displayfd the
// server picks a free display itself and writes its number to the pipe once it
// accepts clients, so there is neither a race for the number nor a guess at
// when it is ready.
class VirtualScreen
{
public:
    VirtualScreen()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            Fail("cannot make a pipe for Xvfb");
        // Only the write end is for the server, and only for it.
        fcntl(ends[1], F_SETFD, 0);
        // Terminated, the server removes its lock file and socket.
        EndWithBench(server_, SIGTERM);
        server_.setStandardOutputFile(QProcess::nullDevice());
        server_.setStandardErrorFile(QProcess::nullDevice());
        // A black root, so that a window no one has drawn in yet shows black.
        server_.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-br"),
                       QStringLiteral("-displayfd"), QString::number(ends[1])});
        const bool started = server_.waitForStarted();
        close(ends[1]);
        if (!started)
            Fail("cannot start Xvfb");
        QByteArray number;
        pollfd ready{ends[0], POLLIN, 0};
        char c = 0;
        while (poll(&ready, 1, 10'000) == 1 && read(ends[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ends[0]);
        if (number.isEmpty())
            Fail("Xvfb did not say which display it opened");
        name_ = u':' + QString::fromLatin1(number);
    }

    ~VirtualScreen()
    {
        server_.terminate();
        server_.waitForFinished();
    }

    QString Name() const { return name_; }

private:
    QProcess server_;
    QString name_;
};

// The DAMAGE extension reports each drawing into a window as the server does
// it. xcb's binding for it (libxcb-damage0-dev) is not among the packages the
// build installs, so the three requests used are spelt out here, after the
// protocol's own constants.
xcb_extension_t damageExtension{DAMAGE_NAME, 0};

// Every request starts with this; xcb fills it in.
struct RequestHead
{
    uint8_t major = 0, minor = 0;
    uint16_t length = 0;
};

struct DamageQueryVersion
{
    RequestHead head = {};
    uint32_t major = DAMAGE_MAJOR, minor = DAMAGE_MINOR;
};

struct DamageCreate
{
    RequestHead head = {};
    uint32_t damage, drawable;
    uint8_t level = XDamageReportRawRectangles, pad[3] = {};
};

struct DamageDestroy
{
    RequestHead head = {};
    uint32_t damage;
};

// What every DamageNotify event starts with.
struct DamageNotify
{
    uint8_t type, level;
    uint16_t sequence;
    uint32_t drawable;
};

// Sends a DAMAGE request whose size is a multiple of four, as all of theirs are.
template <typename Request>
unsigned SendDamage(xcb_connection_t *connection, uint8_t opcode, Request request, bool isVoid)
{
    // xcb fills the header in, in front of which it needs two spare entries.
    iovec parts[3] = {{}, {}, {&request, sizeof request}};
    const xcb_protocol_request_t protocol{1, &damageExtension, opcode, isVoid};
    return xcb_send_request(connection, 0, parts + 2, &protocol);
}

// The bench's own connection to the screen, to see windows appear and get
// drawn in.
class Observer
{
public:
    explicit Observer(const QString &display)
        : connection_(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        if (xcb_connection_has_error(connection_))
            Fail("cannot connect to Xvfb");
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        // Without a window manager the programs' windows are the root's
        // children, and their mapping is reported to whoever selects this.
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &events);
        const char name[] = "_NET_WM_PID";
        const auto atom = Own(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr));
        if (!atom)
            Fail("cannot ask Xvfb for _NET_WM_PID");
        pidAtom_ = atom->atom;

        const xcb_query_extension_reply_t *damage =
            xcb_get_extension_data(connection_, &damageExtension);
        if (!damage || !damage->present)
            Fail("Xvfb has no DAMAGE extension");
        damageEvent_ = damage->first_event + XDamageNotify;
        // The server takes no other DAMAGE request before this one.
        const unsigned version =
            SendDamage(connection_, X_DamageQueryVersion, DamageQueryVersion{}, false);
        if (!Own(xcb_wait_for_reply(connection_, version, nullptr)))
            Fail("Xvfb refuses DAMAGE");
    }

    ~Observer() { xcb_disconnect(connection_); }

    Observer(const Observer &) = delete;
    Observer &operator=(const Observer &) = delete;

    // The first window of process pid to be mapped, or none by the deadline.
    xcb_window_t WaitForWindow(qint64 pid, Clock::time_point deadline)
    {
        xcb_window_t window = XCB_NONE;
        Watch(deadline, [&](const xcb_generic_event_t &event) {
            if ((event.response_type & 0x7f) != XCB_MAP_NOTIFY)
                return false;
            const auto &map = reinterpret_cast<const xcb_map_notify_event_t &>(event);
            if (map.override_redirect || PidOf(map.window) != pid)
                return false;
            window = map.window;
            return true;
        });
        return window;
    }

    // When the window first showed a picture, or nothing by the deadline. The
    // moment is when the server's report of a drawing arrives; a grab then
    // makes sure that it drew a picture, for the first drawing reported in a
    // new window leaves it all black.
    std::optional<Clock::time_point> WaitForPicture(xcb_window_t window, Clock::time_point deadline)
    {
        const QSize size = SizeOf(window);
        const uint32_t damage = xcb_generate_id(connection_);
        SendDamage(connection_, X_DamageCreate, DamageCreate{.damage = damage, .drawable = window},
                   true);
        // What was drawn before the server watched the window reports nothing,
        // but this grab sees it.
        std::optional<Clock::time_point> drawn = Clock::now();
        if (!Painted(window, size)) {
            drawn.reset();
            Watch(deadline, [&](const xcb_generic_event_t &event) {
                const auto &notify = reinterpret_cast<const DamageNotify &>(event);
                if ((event.response_type & 0x7f) != damageEvent_ || notify.drawable != window)
                    return false;
                drawn = Clock::now();
                if (Painted(window, size))
                    return true;
                drawn.reset();
                return false;
            });
        }
        SendDamage(connection_, X_DamageDestroy, DamageDestroy{.damage = damage}, true);
        xcb_flush(connection_);
        return drawn;
    }

    QSize SizeOf(xcb_window_t window)
    {
        const auto geometry = Own(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        return geometry ? QSize(geometry->width, geometry->height) : QSize();
    }

private:
    // Hands every event to handle until it returns true; false at the deadline.
    template <typename Handle> bool Watch(Clock::time_point deadline, Handle handle)
    {
        xcb_flush(connection_);
        for (;;) {
            while (const auto event = Own(xcb_poll_for_event(connection_))) {
                if (handle(*event))
                    return true;
            }
            if (xcb_connection_has_error(connection_))
                Fail("lost the connection to Xvfb");
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left <= 0ms)
                return false;
            pollfd incoming{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&incoming, 1, static_cast<int>(left.count()));
        }
    }

    // Whether anything but black is in the window. Qt leaves a window's
    // background to the program, so on the black root it shows black until
    // the program draws its picture there.
    bool Painted(xcb_window_t window, QSize size)
    {
        // The mask keeps the padding byte of each 32-bit pixel out of the test.
        const auto image =
            Own(xcb_get_image_reply(connection_,
                                    xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0,
                                                  0, size.width(), size.height(), 0x00FFFFFF),
                                    nullptr));
        if (!image)
            return false;
        const uint8_t *pixels = xcb_get_image_data(image.get());
        return std::any_of(pixels, pixels + xcb_get_image_data_length(image.get()),
                           [](uint8_t byte) { return byte != 0; });
    }

    qint64 PidOf(xcb_window_t window)
    {
        const auto property = Own(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!property || xcb_get_property_value_length(property.get()) != 4)
            return -1;
        return *static_cast<const uint32_t *>(xcb_get_property_value(property.get()));
    }

    xcb_connection_t *connection_;
    xcb_atom_t pidAtom_ = XCB_NONE;
    uint8_t damageEvent_ = 0;
};

// The kilobytes process pid holds in memory.
double ResidentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

struct Launch
{
    double milliseconds;
    double residentKiB;
    QSize windowSize;
};

Launch Measure(Observer &observer, const QString &program, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    EndWithBench(process, SIGKILL);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = Clock::now();
    process.start(program, {});
    if (!process.waitForStarted())
        Fail("cannot start a program under test");
    const auto deadline = start + giveUp;
    const xcb_window_t window = observer.WaitForWindow(process.processId(), deadline);
    if (window == XCB_NONE)
        Fail("a program under test showed no window");
    const auto painted = observer.WaitForPicture(window, deadline);
    if (!painted)
        Fail("a program under test drew nothing in its window");
    std::this_thread::sleep_for(idlePause);
    const double resident = ResidentKiB(process.processId());
    const QSize size = observer.SizeOf(window);
    process.kill();
    process.waitForFinished();
    return {std::chrono::duration<double, std::milli>(*painted - start).count(), resident, size};
}

double Median(std::vector<double> samples)
{
    const auto middle = samples.begin() + samples.size() / 2;
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

// A program under test with what its launches measured.
struct Program
{
    const char *name;
    QString path;
    QSize windowSize = {};
    std::vector<double> times = {}, memory = {};
};

// One line of the result: brulomka against another of the programs.
void PrintRatios(const Program &brulomka, const Program &other, const char *timeTarget,
                 const char *memoryTarget)
{
    const double timeA = Median(brulomka.times), timeB = Median(other.times);
    const double memA = Median(brulomka.memory) / 1024, memB = Median(other.memory) / 1024;
    std::printf("start-up to first painted window, brulomka vs %s: %.2fx%s  [medians %.1f ms vs "
                "%.1f ms]\n",
                other.name, timeA / timeB, timeTarget, timeA, timeB);
    std::printf("resident memory when idle, brulomka vs %s: %.2fx%s  [medians %.1f MiB vs %.1f "
                "MiB]\n",
                other.name, memA / memB, memoryTarget, memA, memB);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const VirtualScreen screen;
    Observer observer(screen.Name());

    // Qt wants a runtime directory of its own; the user's may be missing, or
    // shared with a desktop session the programs should not meet.
    const QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/startup-bench-XXXXXX"));
    if (!runtime.isValid())
        Fail("cannot make a runtime directory");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), screen.Name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_FONT_DPI"), QStringLiteral("96"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    std::vector<Program> programs{{"brulomka", QStringLiteral(BRULOMKA_PATH)},
                                  {"plain widgets", QStringLiteral(PLAIN_WIDGETS_PATH)},
                                  {"bare window", QStringLiteral(BARE_WINDOW_PATH)}};
    // The first launches bring the programs and libraries into the page
    // cache; they are not kept.
    for (Program &program : programs)
        program.windowSize = Measure(observer, program.path, environment).windowSize;
    std::printf("on Xvfb %s, %d launches each; windows", qPrintable(screen.Name()), repetitions);
    for (const Program &program : programs)
        std::printf(" %dx%d (%s)", program.windowSize.width(), program.windowSize.height(),
                    program.name);
    std::printf("\n");
    std::fflush(stdout);

    // The programs take turns, and which goes first rotates, so that other
    // load on the machine and whatever one launch leaves for the next fall on
    // all alike.
    for (int i = 0; i < repetitions; ++i) {
        for (std::size_t turn = 0; turn < programs.size(); ++turn) {
            Program &program = programs[(i + turn) % programs.size()];
            const Launch launch = Measure(observer, program.path, environment);
            program.times.push_back(launch.milliseconds);
            program.memory.push_back(launch.residentKiB);
        }
    }

    PrintRatios(programs[0], programs[1], " (target <= 1.2x)", " (target <= 1.1x)");
    PrintRatios(programs[0], programs[2], "", "");
    return 0;
}
