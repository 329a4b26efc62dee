#pragma once

namespace bf {

// A budget that refills at `rate` per second up to `burst`, on a steady clock in seconds.
class TokenBucket {
public:
    TokenBucket(double rate, double burst) : rate_(rate), burst_(burst), level_(burst) {}

    // True, and `amount` taken, when the bucket holds that much at `now`.
    bool Take(double amount, double now) {
        Refill(now);
        if (level_ < amount)
            return false;
        level_ -= amount;
        return true;
    }
    // True when `amount` could be taken at `now`; takes nothing.
    bool Holds(double amount, double now) {
        Refill(now);
        return level_ >= amount;
    }

private:
    void Refill(double now) {
        if (last_ >= 0 && now > last_)
            level_ = level_ + (now - last_) * rate_ < burst_ ? level_ + (now - last_) * rate_ : burst_;
        last_ = now;
    }
    double rate_, burst_, level_;
    double last_ = -1;
};

} // namespace bf
