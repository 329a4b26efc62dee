#pragma once
// Removes its object `deathtimer` seconds after the object came to be. A networked room
// object (`isAttachView`) is removed through the master client, which alone may destroy
// it: the request repeats every frame until the object is gone. Set `isAttachView` only
// on room objects; an owned object's removal by the master is refused, so the request
// would repeat for ever.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/FieldRegistry.h"

namespace bf {

class NetworkView;

class destroyMe : public Component {
public:
    float timer = 0;
    float deathtimer = 10; // seconds to live
    bool isAttachView = false;

    void Awake() override;
    void Update() override;

    static void Expose(FieldRegistry::Builder<destroyMe>& f);

private:
    void RequestMasterClientDestroy();
    Ref<NetworkView> view_;
};

} // namespace bf
