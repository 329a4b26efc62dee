#pragma once
#include <optional>

namespace bf {

class NetworkClient;

// The room client's send and serialization rates as NetworkSmoothing keeps them: 100 and
// 50 on its first frame, then, in every physics step, the steps per second and half of
// that.
struct SendRates {
    int sendRate = 100;
    int serializationRate = 50;

    static constexpr SendRates FirstFrame() { return {100, 50}; }
    // The integer part of 1000 / (step × 1000), and half of it rounded toward zero. None
    // for a step that is not a positive number.
    static std::optional<SendRates> ForPhysicsStep(float step);

    void ApplyTo(NetworkClient& client) const;
    bool operator==(const SendRates&) const = default;
};

} // namespace bf
