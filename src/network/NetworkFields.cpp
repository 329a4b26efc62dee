/*
 * Hands four component types to the field registry, each under a text name spelled like its class.
 */
#include "network/NetworkFields.h"

#include "network/ConnectAndJoinRandomRoom.h"
#include "network/NetworkBodySync.h"
#include "network/NetworkSmoothing.h"
#include "network/destroyMe.h"

namespace bf {

void RegisterNetworkFields() {
    FieldRegistry::Expose<NetworkSmoothing>("NetworkSmoothing");
    FieldRegistry::Expose<NetworkBodySync>("NetworkBodySync");
    FieldRegistry::Expose<destroyMe>("destroyMe");
    FieldRegistry::Expose<ConnectAndJoinRandomRoom>("ConnectAndJoinRandomRoom");
}

} // namespace bf
