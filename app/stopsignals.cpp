// SPDX-License-Identifier: MIT
#include "stopsignals.h"

#include <atomic>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

// What a signal handler may touch: a lock-free flag and a pipe's write end.
std::atomic<bool> requested{false};
int ends[2] = {-1, -1};

constexpr int signals[] = {SIGINT, SIGTERM};

extern "C" void Request(int)
{
    requested.store(true);
    const char byte = 0;
    // A full pipe already holds a request: nothing is lost.
    [[maybe_unused]] const auto written = write(ends[1], &byte, 1);
}

} // namespace

StopSignals::StopSignals()
{
    requested.store(false);
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        ends[0] = ends[1] = -1;
    struct sigaction action = {};
    action.sa_handler = Request;
    sigemptyset(&action.sa_mask);
    for (int signal : signals)
        sigaction(signal, &action, nullptr);
}

StopSignals::~StopSignals()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : signals)
        sigaction(signal, &action, nullptr);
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
