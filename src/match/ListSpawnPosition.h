#pragma once
// The battle royale spawn map (a scene view): one button per spawn position, button i
// for child i of the room manager's spawn container, each with its marker image as
// child 0. The buttons stay locked until the local identity record is found; the local
// player then taps one spot, once, and every other peer sees it marked as taken.
#include <vector>

#include "match/MatchIdentity.h"
#include "match/MatchSpawnMap.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Static.h"

namespace bf {

class Button;
class NetworkView;

class ListSpawnPosition : public MatchSpawnMap {
public:
    static inline StaticRef<ListSpawnPosition> Instance;

    Color playerColor{0, 1, 0, 1}; // the local player's own choice
    Color enemyColor{1, 0, 0, 1};  // a spot taken by anyone else
    std::vector<Ref<Button>> listButton; // the children of this object, in child order
    Ref<MatchIdentity> myInforPlayer;
    float time = 0;
    bool isReadyForSelectButton = false;
    bool isDone = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    // --- MatchSpawnMap ----------------------------------------------------------------
    int SpawnPositionCount() const override { return static_cast<int>(listButton.size()); }
    MatchIdentity* LocalIdentity() const override { return myInforPlayer; }
    void ButtonSpawnPosition(int id) override;
    void ButtonSpawnPositionForBot(int id) override;

    // The receiver: spot `id` was taken on another peer.
    void HandleButtonSpawnPosition(int idView, int id);

    static void Expose(FieldRegistry::Builder<ListSpawnPosition>& f);

private:
    Button* ButtonAt(int id) const;
    // Shows the spot's marker in `color` and locks the button without greying it out.
    void Mark(int id, Color color);
    void FindLocalIdentity();
    Ref<NetworkView> view_;
    std::vector<bool> taken_;
};

} // namespace bf
