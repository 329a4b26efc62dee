/*
 * Moves typed values between a component and a byte buffer, one per call. After a failed read ok_
 * stays false, so Next refuses every later one.
 */
#include "platform/net/NetworkStream.h"

#include <spdlog/spdlog.h>

namespace bf {

void NetworkStream::SendNext(const NetValue& value) {
    if (!writer_) {
        spdlog::error("NetworkStream::SendNext on a reading stream; test isWriting() first");
        ok_ = false;
        return;
    }
    value.Encode(*writer_);
}

bool NetworkStream::Next(NetValue& out) {
    if (writer_ || !ok_ || reader_.remaining() == 0) {
        ok_ = false;
        return false;
    }
    return ok_ = NetValue::Decode(reader_, out);
}

} // namespace bf
