#pragma once
// The identity record of one battle royale participant, human or bot: participant id,
// name, chosen spawn position and bot flag, alike on every peer. The owner announces the
// id and name on the record's first frame; a peer whose copy arrives later asks the owner
// to say them again, so a late joiner learns them after one exchange.
#include <string>

#include "match/MatchIdentity.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"

namespace bf {

class NetworkView;

class InformationPlayer : public MatchIdentity {
public:
    bool isUpdate = false; // the first-frame announcement is pending

    void Awake() override;
    void Start() override;
    void Update() override;

    // --- MatchIdentity ----------------------------------------------------------------
    void SetIsBot_RPC(bool value) override;
    void SetIDSpawnPosition_RPC(int position) override;

    // --- Receivers ----------------------------------------------------------------------
    void SyncInformation(int idView, int id, const std::string& name);
    void CallOwnerSyncInformation(int idView);
    void SetIDSpawnPosition(int idView, int id);
    void SetIsBot(int idView, bool value);

    static void Expose(FieldRegistry::Builder<InformationPlayer>& f);

private:
    void SyncInformation_RPC();
    Ref<NetworkView> view_;
};

} // namespace bf
