// SPDX-License-Identifier: MIT
#pragma once

// Ctrl+C (SIGINT) and SIGTERM, taken as a request to stop rather than an end
// at once, so that the pictures in hand are finished or dropped whole; a
// second one ends the program at once. The
// request is seen by polling Descriptor(), which becomes readable, or by
// asking Requested(), from any thread. One at a time. Meanwhile a write to a
// pipe without a reader fails rather than ending the program: the batch
// tells, and stops itself.
class StopSignals
{
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    bool Requested() const;
    int Descriptor() const;
    // Asks to stop as a signal does, from any thread.
    void Request();
};
