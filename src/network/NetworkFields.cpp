#include "network/NetworkFields.h"

#include "network/ConnectAndJoinRandomRoom.h"
#include "network/NetworkBodySync.h"
#include "network/NetworkSmoothing.h"
#include "network/destroyMe.h"

namespace bf {

namespace {
template <class T>
void Register(const char* name) {
    auto fields = FieldRegistry::Register<T>(name);
    T::Expose(fields);
}
} // namespace

void RegisterNetworkFields() {
    Register<NetworkSmoothing>("NetworkSmoothing");
    Register<NetworkBodySync>("NetworkBodySync");
    Register<destroyMe>("destroyMe");
    Register<ConnectAndJoinRandomRoom>("ConnectAndJoinRandomRoom");
}

} // namespace bf
