#pragma once
// How many refusal lines the server writes: the first few per address (not per
// connection: a client that reconnects keeps its count) and a bound for all addresses
// together, per minute. The refusals themselves are always counted in the metrics.
#include <cstdint>
#include <unordered_map>

namespace bf {

class RefusalLog {
public:
    static constexpr int kPerAddress = 20;  // lines per address and minute
    static constexpr int kOverall = 200;    // lines per minute in all
    static constexpr double kWindow = 60;   // seconds

    // True when a line about `address` may be written at `now`; false counts it as
    // suppressed. `suppressed` receives what the window that just ended held back.
    bool Allow(uint32_t address, double now, int* suppressed);

private:
    double windowStart_ = -1;
    int written_ = 0;
    int suppressed_ = 0;
    std::unordered_map<uint32_t, int> perAddress_; // cleared with each window, so bounded
};

} // namespace bf
