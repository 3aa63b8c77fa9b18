// SPDX-License-Identifier: MIT
#include "stopsignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

// What a signal handler may touch: a lock-free flag and a pipe's write end.
std::atomic<bool> requested{false};
int ends[2] = {-1, -1};

constexpr int signals[] = {SIGINT, SIGTERM};

void Ask()
{
    const int saved = errno;
    requested.store(true);
    const char byte = 0;
    // A full pipe already holds a request: nothing is lost.
    [[maybe_unused]] const auto written = write(ends[1], &byte, 1);
    errno = saved;
}

extern "C" void OnSignal(int)
{
    // Asked again, the program ends at once. A file being replaced is
    // written unnamed until it is complete, so none is left half written.
    if (requested.load())
        _exit(1);
    Ask();
}

void Handle(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    // The pool's threads write files meanwhile; the reading polls, which
    // no signal restarts.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

} // namespace

StopSignals::StopSignals()
{
    requested.store(false);
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        ends[0] = ends[1] = -1;
    for (int signal : signals)
        Handle(signal, OnSignal);
    // A reader of standard output that has gone is a picture that cannot be
    // written, which the batch reports before it stops, the pictures in
    // hand finished: not an end at once without a word.
    Handle(SIGPIPE, SIG_IGN);
}

StopSignals::~StopSignals()
{
    for (int signal : signals)
        Handle(signal, SIG_DFL);
    Handle(SIGPIPE, SIG_DFL);
    close(ends[0]);
    close(ends[1]);
    ends[0] = ends[1] = -1;
}

bool StopSignals::Requested() const
{
    return requested.load();
}

int StopSignals::Descriptor() const
{
    return ends[0];
}

void StopSignals::Request()
{
    Ask();
}
