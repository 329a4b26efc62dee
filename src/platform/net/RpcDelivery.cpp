/*
 * Decides from the given situation alone whether a call runs here, is sent, or is refused,
 * settling the cases outside a room first.
 */
#include "platform/net/RpcDelivery.h"

namespace bf {

using wire::RpcTarget;

RpcDelivery RpcDelivery::For(const Situation& s) {
    RpcDelivery d;
    bool forOthers = s.target == RpcTarget::Others || s.target == RpcTarget::OthersBuffered;
    if (!s.inRoom) {
        if (s.offline)
            d.runHere = !forOthers;
        else
            d.refusal = Refusal::NotInRoom;
        return d;
    }
    if (s.target == RpcTarget::Player && !s.targetInRoom) {
        d.refusal = Refusal::NoSuchPlayer;
        return d;
    }
    bool onlyHere = (s.target == RpcTarget::MasterClient && s.isMaster) ||
                    (s.target == RpcTarget::Player && s.targetIsLocal);
    bool forAll = s.target == RpcTarget::All || s.target == RpcTarget::AllBuffered ||
                  (s.offline && s.target == RpcTarget::AllViaServer);
    d.runHere = forAll || onlyHere;
    // In an online room, All sets both flags, Others only send, and MasterClient called on the
    // master only runHere.
    d.send = !s.offline && !onlyHere;
    return d;
}

} // namespace bf
