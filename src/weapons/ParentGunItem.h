#pragma once
// The root of a ground gun, a room object owned by the master client. The master client
// fills its counts (MasterClientCreated for the guns of the room set-up, MainPlayerCreated
// for a dropped gun) and tells every peer with "SetStatusGun"; a peer that sees the gun
// arrive asks the master client for the counts once ("CallMasterClientUpdate").
#include "match/MatchGroundGun.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"

namespace bf {

class GunItem;
class NetworkView;

class ParentGunItem : public MatchGroundGun {
public:
    Ref<GunItem> gunItem;
    bool isUpdate = false;

    // The ground gun's load at level 0, whatever the players' levels.
    void MasterClientCreated() override;
    // The counts of the gun a character dropped.
    void MainPlayerCreated(int currentAmmo, int maxAmmo);

    void Awake() override;
    void Update() override;

    static void Expose(FieldRegistry::Builder<ParentGunItem>& f);

private:
    void SendStatus();
    void CallMasterClientUpdate();
    void SetStatusGun(int idView, int currentAmmoValue, int maxAmmoValue);

    Ref<NetworkView> view_;
};

} // namespace bf
