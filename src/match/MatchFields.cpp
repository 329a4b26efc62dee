/*
 * Lists the match components whose fields tools can read, each under the name they look it up by.
 */
#include "match/MatchFields.h"

#include "match/BloodScreen.h"
#include "match/EndGamePanel.h"
#include "match/ForceFieldEffect.h"
#include "match/GameManager.h"
#include "match/InformationPlayer.h"
#include "match/ListSpawnPosition.h"
#include "match/MatchNetworkManager.h"
#include "match/NotificationKill.h"
#include "match/SpawnZombie.h"
#include "match/UIPanel.h"

namespace bf {

// The string is the name tools see, and it matches the class name throughout. A component missing
// from this list stays hidden from them even if it has its own Expose, so a new one needs a line
// here.
void RegisterMatchFields() {
    FieldRegistry::Expose<GameManager>("GameManager");
    FieldRegistry::Expose<EndGamePanel>("EndGamePanel");
    FieldRegistry::Expose<BloodScreen>("BloodScreen");
    FieldRegistry::Expose<NotificationKill>("NotificationKill");
    FieldRegistry::Expose<UIPanel>("UIPanel");
    FieldRegistry::Expose<MatchNetworkManager>("MatchNetworkManager");
    FieldRegistry::Expose<SpawnZombie>("SpawnZombie");
    FieldRegistry::Expose<ForceFieldEffect>("ForceFieldEffect");
    FieldRegistry::Expose<InformationPlayer>("InformationPlayer");
    FieldRegistry::Expose<ListSpawnPosition>("ListSpawnPosition");
}

} // namespace bf
