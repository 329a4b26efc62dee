/*
 * Maps each cause to a string literal spelled like its enumerator, so the pointer stays valid for
 * the whole run and the caller frees nothing.
 */
#include "platform/net/DisconnectCause.h"

namespace bf {

const char* DisconnectCauseName(DisconnectCause cause) {
    switch (cause) {
    case DisconnectCause::None: return "None";
    case DisconnectCause::DisconnectByClientLogic: return "DisconnectByClientLogic";
    case DisconnectCause::DisconnectByServerLogic: return "DisconnectByServerLogic";
    case DisconnectCause::ServerTimeout: return "ServerTimeout";
    case DisconnectCause::ExceptionOnConnect: return "ExceptionOnConnect";
    case DisconnectCause::MaxCcuReached: return "MaxCcuReached";
    case DisconnectCause::InvalidVersion: return "InvalidVersion";
    case DisconnectCause::DisconnectByFlooding: return "DisconnectByFlooding";
    case DisconnectCause::DisconnectByMalformed: return "DisconnectByMalformed";
    case DisconnectCause::InvalidAddress: return "InvalidAddress";
    }
    // Reached only by a number outside the enum, such as 10 when InvalidAddress is 9.
    return "Unknown";
}

} // namespace bf
