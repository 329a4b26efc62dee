/*
 * Feeds SendDelay made-up clock and idle readings, so no test really waits, and checks the delay
 * that results. After() advances both totals through its reference arguments, so each call carries
 * on from the last.
 */
#include <gtest/gtest.h>

#include "server/SendDelay.h"

namespace bf {
namespace {

// Feeds `windows` windows of the given busy share and returns the delay after them.
double After(SendDelay& d, double& now, double& idle, double busy, int windows) {
    const double window = SendDelay::kWindowSeconds * 1.01; // a whole window, rounding aside
    for (int i = 0; i < windows; ++i) {
        now += window;
        // idle is a running total like now: a busy share of 0.95 adds 5% of the window to it.
        idle += window * (1 - busy);
        d.Update(now, idle);
    }
    return d.seconds();
}

TEST(SendDelay, GrowsWhileBusyUpToItsMostAndComesBackToItsLeastWithTimeToSpare) {
    SendDelay d(0.003, 0.020);
    double now = 10, idle = 0;
    d.Update(now, idle); // the first reading only starts a window
    EXPECT_DOUBLE_EQ(d.seconds(), 0.003);

    struct Case {
        const char* what;
        double busy;
        int windows;
        double low, high; // the delay after them
    } cases[] = {
        {"busy a while: longer", 0.95, 2, 0.0050, 0.0080},
        {"busy for long: at the most, never past it", 1.0, 30, 0.020, 0.020},
        {"between the marks: held", 0.7, 20, 0.020, 0.020},
        {"time to spare: shorter", 0.3, 2, 0.010, 0.015},
        {"time to spare for long: back at the least exactly", 0.1, 40, 0.003, 0.003},
    };
    // One SendDelay runs through all the cases, so their order counts: the held case expects 0.020
    // because the one before it drove the delay there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double delay = After(d, now, idle, c.busy, c.windows);
        EXPECT_GE(delay, c.low);
        EXPECT_LE(delay, c.high);
    }
}

TEST(SendDelay, AWaitOfZeroGrowsFromAMillisecondAndReturnsToZero) {
    SendDelay d(0, 0.020);
    double now = 0, idle = 0;
    d.Update(now, idle);
    // Scaling alone could never leave 0; one busy window gives 0.0015, one and a half times the
    // starting millisecond.
    EXPECT_DOUBLE_EQ(After(d, now, idle, 1.0, 1), 0.0015);
    EXPECT_DOUBLE_EQ(After(d, now, idle, 0.0, 10), 0.0);
}

TEST(SendDelay, AFixedDelayNeverMoves) {
    SendDelay d(0.003, 0.003);
    double now = 0, idle = 0;
    d.Update(now, idle);
    EXPECT_DOUBLE_EQ(After(d, now, idle, 1.0, 10), 0.003);
}

} // namespace
} // namespace bf
