/*
 * Limits refusal log lines per address and overall within a time window, counting those held back.
 */
#include "server/RefusalLog.h"

namespace bf {

bool RefusalLog::Allow(uint32_t address, double now, int* suppressed) {
    *suppressed = 0;
    // The first call of a new window reports the previous window's suppressed count, once; a
    // negative start means no window has opened.
    if (windowStart_ < 0 || now - windowStart_ >= kWindow) {
        *suppressed = suppressed_;
        windowStart_ = now;
        written_ = 0;
        suppressed_ = 0;
        perAddress_.clear();
    }
    int& mine = perAddress_[address];
    if (mine >= kPerAddress || written_ >= kOverall) {
        ++suppressed_;
        return false;
    }
    ++mine;
    ++written_;
    return true;
}

} // namespace bf
