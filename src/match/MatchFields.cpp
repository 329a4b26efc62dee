#include "match/MatchFields.h"

#include "match/BloodScreen.h"
#include "match/EndGamePanel.h"
#include "match/GameManager.h"
#include "match/MatchNetworkManager.h"
#include "match/NotificationKill.h"
#include "match/SpawnZombie.h"
#include "match/UIPanel.h"

namespace bf {

namespace {
template <class T>
void Register(const char* name) {
    auto fields = FieldRegistry::Register<T>(name);
    T::Expose(fields);
}
} // namespace

void RegisterMatchFields() {
    Register<GameManager>("GameManager");
    Register<EndGamePanel>("EndGamePanel");
    Register<BloodScreen>("BloodScreen");
    Register<NotificationKill>("NotificationKill");
    Register<UIPanel>("UIPanel");
    Register<MatchNetworkManager>("MatchNetworkManager");
    Register<SpawnZombie>("SpawnZombie");
}

} // namespace bf
