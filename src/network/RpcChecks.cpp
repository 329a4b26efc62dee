/*
 * Turns each refused call, and each out-of-range argument on the sending side, into one log line.
 * The receiving wrapper tests shape, view id, sender and range in that order and returns at the
 * first failure, so a call logs at most one refusal. These functions only report; the caller does
 * the dropping.
 */
#include "network/RpcChecks.h"

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"

namespace bf::rpc::detail {

void LogWrongShape(const NetworkView& view, std::string_view message, const NetArgs& args,
                   const NetType* expected, size_t count) {
    // Stays empty for a message without arguments, which then reads "it takes ()".
    std::string want;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            want += ", ";
        want += NetTypeName(expected[i]);
    }
    spdlog::warn("RPC '{}' on view {} ('{}') refused: it takes ({}), the call brought ({})", message,
                 view.viewID(), view.gameObject().name(), want, args.Signature());
}

// For a ListIndex the bounds follow the list's current length: an empty list gives max -1, logged
// as "outside 0..-1".
void LogOutOfRange(const NetworkView& view, std::string_view message, bool sending, size_t index,
                   int32_t value, int32_t min, int32_t max) {
    if (sending)
        spdlog::error("RPC '{}' on view {} ('{}') not sent: argument {} is {}, outside {}..{}", message,
                      view.viewID(), view.gameObject().name(), index, value, min, max);
    else
        spdlog::warn("RPC '{}' on view {} ('{}') refused: argument {} is {}, outside {}..{}", message,
                     view.viewID(), view.gameObject().name(), index, value, min, max);
}

void LogOtherView(const NetworkView& view, std::string_view message, int32_t idView) {
    spdlog::debug("RPC '{}' for view {} ignored on view {} ('{}')", message, idView, view.viewID(),
                  view.gameObject().name());
}

void LogWrongSender(const NetworkView& view, std::string_view message, int senderActor, Sender rule) {
    // Sender::Anyone is never refused, so two wordings suffice.
    spdlog::warn("RPC '{}' on view {} ('{}') refused: actor {} is not {}", message, view.viewID(),
                 view.gameObject().name(), senderActor,
                 rule == Sender::Master ? "the master client" : "the view's controller");
}

} // namespace bf::rpc::detail
