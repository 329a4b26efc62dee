#include "network/SendRates.h"

#include <cmath>

#include "platform/net/NetworkClient.h"

namespace bf {

std::optional<SendRates> SendRates::ForPhysicsStep(float step) {
    if (!(step > 0.0f) || !std::isfinite(step))
        return std::nullopt;
    // In float, as the step is kept: 0.02f × 1000 rounds to exactly 20, so 50.
    float perSecond = 1000.0f / (step * 1000.0f);
    if (perSecond >= 2147483647.0f) // a step too small to mean anything
        return std::nullopt;
    int sendRate = static_cast<int>(perSecond);
    return SendRates{sendRate, sendRate / 2};
}

void SendRates::ApplyTo(NetworkClient& client) const {
    client.SetSendRate(sendRate);
    client.SetSerializationRate(serializationRate);
}

} // namespace bf
