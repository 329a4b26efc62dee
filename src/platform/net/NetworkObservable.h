#pragma once
#include "platform/net/NetworkMessageInfo.h"
#include "platform/net/NetworkStream.h"

namespace bf {

// A component whose state a network view streams (see NetworkView::AddObserved). On
// the controlling peer OnSerializeView is called with a writing stream at the
// serialization rate; on the others with a reading stream for each state received.
class NetworkObservable {
public:
    virtual ~NetworkObservable() = default;
    virtual void OnSerializeView(NetworkStream& stream, const NetworkMessageInfo& info) = 0;
};

} // namespace bf
