// The online scenes from the join on, as players see them: real game engines load the
// battle royale or deathmatch scene, connect to a real room server by themselves, and
// go through the room setup, the search, the spawn map and the spawning.
#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "character/Player.h"
#include "driver/Driver.h"
#include "match/InformationPlayer.h"
#include "match/ListSpawnPosition.h"
#include "match/MatchNetworkManager.h"
#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "profile/StatFormula.h"
#include "support/GamePeers.h"
#include "weapons/GunItem.h"
#include "weapons/ParentGunItem.h"

namespace bf::test {
namespace {

using G = GameManager;

class OnlineRoomSetup : public GamePeers {
protected:
    void SetUp() override {
        frameTime = 1.0f / 60;
        ASSERT_NO_FATAL_FAILURE(StartServer());
    }

    template <class T>
    std::vector<T*> All(size_t peer) { return engines[peer]->FindObjectsOfType<T>(); }
    std::vector<InformationPlayer*> Records(size_t peer, bool bots) {
        std::vector<InformationPlayer*> out;
        for (InformationPlayer* r : All<InformationPlayer>(peer))
            if (r->isBot == bots)
                out.push_back(r);
        return out;
    }
    InformationPlayer* Own(size_t peer) {
        for (InformationPlayer* r : Records(peer, false))
            if (r->GetComponent<NetworkView>()->isMine())
                return r;
        return nullptr;
    }
    // Hidden with the selection screen once the countdown ends.
    ListSpawnPosition& Map(size_t peer) { return *engines[peer]->FindObjectOfType<ListSpawnPosition>(true); }
    MatchNetworkManager& Rooms(size_t peer) { return *engines[peer]->FindObjectOfType<MatchNetworkManager>(); }
    Button& SpawnButton(size_t peer, int i) { return *Map(peer).listButton[static_cast<size_t>(i)]; }
    bool Marked(size_t peer, int i, Color color) {
        GameObject& marker = SpawnButton(peer, i).transform().GetChild(0)->gameObject();
        return marker.activeSelf() && marker.GetComponent<Image>()->color == color;
    }
    // A finger down and up over spawn button i, delivered in the next frame.
    void TapSpawn(size_t peer, int i) {
        Engine& e = *engines[peer];
        e.Get<UISystem>()->Layout();
        const Vector2 at = SpawnButton(peer, i).GetComponent<RectTransform>()->worldRect().center();
        e.Get<EventSystem>()->PointerDown(0, at);
        e.Get<EventSystem>()->PointerUp(0, at);
        Step();
    }
    int MapsLoaded(size_t peer) {
        int n = 0;
        for (GameObject* go : engines[peer]->AllGameObjects())
            n += go->name() == "ListSpawnTeam1";
        return n;
    }
};

// One player alone: the search, nine bots after the wait, the spawn map, ten characters
// at their spots, and the master's 40 ground guns.
TEST_F(OnlineRoomSetup, ABattleRoyaleOfOneFillsWithBotsAndSpawnsTenCharacters) {
    OpenFromMenu("BattleRoyale", "ROOK");
    ASSERT_TRUE(StepUntilSeconds([&] { return Own(0) != nullptr; }, 5));
    EXPECT_EQ(Own(0)->idPlayer, 1) << "the master's own participant id";
    EXPECT_EQ(Own(0)->namePlayer, "ROOK");
    EXPECT_EQ(Match(0).statusGame, G::StatusGame::SearchingForPlayer);
    // Before the map has found the own record every spot is locked and a choice does nothing.
    EXPECT_FALSE(Map(0).isReadyForSelectButton);
    EXPECT_FALSE(SpawnButton(0, 0).interactable());
    Map(0).ButtonSpawnPosition(0);
    EXPECT_FALSE(Map(0).isDone);
    EXPECT_EQ(Own(0)->idSpawnPosition, -1);
    ASSERT_TRUE(StepUntilSeconds([&] { return Map(0).isReadyForSelectButton; }, 2));
    EXPECT_TRUE(SpawnButton(0, 0).interactable());
    StepSeconds(0.5f);
    EXPECT_EQ(Match(0).statusNetworkText->text.substr(0, 27), "SEARCHING FOR PLAYER [1/10]");

    // After the wait: the room closes, and a bot record comes every 0.25 to 0.75 s.
    std::vector<float> arrivals;
    ASSERT_TRUE(StepUntilSeconds([&] {
        if (Records(0, true).size() > arrivals.size())
            arrivals.push_back(Time::time());
        return Match(0).statusGame != G::StatusGame::SearchingForPlayer;
    }, 20));
    EXPECT_FALSE(Client(0).currentRoom()->isOpen());
    ASSERT_EQ(arrivals.size(), 9u);
    for (size_t i = 1; i < arrivals.size(); ++i) {
        EXPECT_GE(arrivals[i] - arrivals[i - 1], 0.25f - frameTime) << i;
        EXPECT_LE(arrivals[i] - arrivals[i - 1], 0.75f + 2 * frameTime) << i;
    }
    std::set<int> botIds;
    for (InformationPlayer* bot : Records(0, true)) {
        botIds.insert(bot->idPlayer);
        EXPECT_TRUE(std::regex_match(bot->namePlayer, std::regex("PLAYER#[0-9]{1,5}"))) << bot->namePlayer;
    }
    EXPECT_EQ(botIds, (std::set<int>{1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008}));

    // The spawn map: the player taps a spot, which is kept; the bots take other spots.
    ASSERT_TRUE(StepUntilSeconds([&] { return Match(0).statusGame == G::StatusGame::SelectSpawnPosition; }, 2));
    StepSeconds(0.5f);
    TapSpawn(0, 3);
    EXPECT_TRUE(Map(0).isDone);
    EXPECT_EQ(Own(0)->idSpawnPosition, 3);
    EXPECT_TRUE(Marked(0, 3, Map(0).playerColor));
    for (const Ref<Button>& b : Map(0).listButton)
        EXPECT_FALSE(b->interactable());
    TapSpawn(0, 5); // a second tap changes nothing
    EXPECT_EQ(Own(0)->idSpawnPosition, 3);
    ASSERT_TRUE(StepUntilSeconds([&] { return Match(0).statusGame == G::StatusGame::Playing; }, 16));
    std::set<int> spots{3};
    for (InformationPlayer* bot : Records(0, true)) {
        EXPECT_TRUE(spots.insert(bot->idSpawnPosition).second) << "spot " << bot->idSpawnPosition << " twice";
        EXPECT_TRUE(Marked(0, bot->idSpawnPosition, Map(0).enemyColor));
    }

    // Ten characters, each at its record's spot: bots at height 0, the player at the point.
    Step();
    std::map<int, InformationPlayer*> byId;
    for (InformationPlayer* r : All<InformationPlayer>(0))
        byId[r->idPlayer] = r;
    const std::vector<Player*> characters = All<Player>(0);
    ASSERT_EQ(characters.size(), 10u);
    for (Player* p : characters) {
        SCOPED_TRACE(p->idTeam);
        ASSERT_TRUE(byId.count(p->idTeam));
        const Vector3 point = Rooms(0).SpawnPoint(byId[p->idTeam]->idSpawnPosition)->position();
        const Vector3 expected = p->isBot ? Vector3{point.x, 0, point.z} : point;
        EXPECT_LT(Vec3::Distance(p->transform().position(), expected), 0.5f);
        EXPECT_EQ(p->isBot, byId[p->idTeam]->isBot);
    }

    // The master's ground guns: 40 on distinct points, every weapon id 0..20 at least once.
    const std::vector<ParentGunItem*> guns = All<ParentGunItem>(0);
    ASSERT_EQ(guns.size(), 40u);
    std::set<std::pair<float, float>> points;
    std::set<int> weapons;
    int loaded = 0;
    for (ParentGunItem* gun : guns) {
        points.insert({gun->transform().position().x, gun->transform().position().z});
        weapons.insert(gun->gunItem->idGun);
        const AmmoLoad load = StatFormula::GroundGun(gun->gunItem->idGun);
        loaded += load.maxAmmo > 0;
        EXPECT_EQ(gun->gunItem->maxAmmo, load.maxAmmo) << "the master filled its load";
        EXPECT_EQ(gun->gunItem->currentAmmo, load.currentAmmo);
    }
    EXPECT_EQ(points.size(), 40u);
    EXPECT_GT(loaded, 20) << "most guns come with ammunition";
    for (int id = 0; id <= 20; ++id)
        EXPECT_TRUE(weapons.count(id)) << id;
}

// Two players: ids 1 and 2, a tap on one peer marked on the other, a late joiner's copy of
// a record names its owner after one exchange, and a player who does not choose gets a
// free spot in the last five seconds.
TEST_F(OnlineRoomSetup, TwoPlayersTakeIdsOneAndTwoAndSeeEachOthersSpot) {
    OpenFromMenu("BattleRoyale", "ANNA", 2);
    ASSERT_TRUE(StepUntilSeconds([&] { return Own(0) != nullptr; }, 5));
    OpenFromMenu("BattleRoyale", "BORIS", 2);
    ASSERT_TRUE(StepUntilSeconds([&] { return Own(1) != nullptr && All<InformationPlayer>(1).size() == 2; }, 5));
    EXPECT_EQ(Own(0)->idPlayer, 1);
    EXPECT_EQ(Own(1)->idPlayer, 2);
    ASSERT_TRUE(StepUntilSeconds([&] {
        for (InformationPlayer* r : All<InformationPlayer>(1))
            if (!r->GetComponent<NetworkView>()->isMine())
                return r->idPlayer == 1 && r->namePlayer == "ANNA";
        return false;
    }, 1)) << "the late joiner's copy of ANNA's record";
    EXPECT_EQ(Rooms(1).countIDForPlayer, 2);

    ASSERT_TRUE(StepUntilSeconds([&] {
        return Match(0).statusGame == G::StatusGame::SelectSpawnPosition &&
               Match(1).statusGame == G::StatusGame::SelectSpawnPosition && Map(0).isReadyForSelectButton &&
               Map(1).isReadyForSelectButton;
    }, 5));
    TapSpawn(0, 6);
    ASSERT_TRUE(StepUntilSeconds([&] { return Marked(1, 6, Map(1).enemyColor); }, 1));
    EXPECT_FALSE(SpawnButton(1, 6).interactable());
    EXPECT_TRUE(SpawnButton(1, 7).interactable()) << "the other peer may still choose any free spot";
    ASSERT_TRUE(StepUntilSeconds([&] { return Own(1)->idSpawnPosition >= 0; }, 16));
    EXPECT_GE(Match(1).timeCountdown, Match(1).maxTimeCountdown - 5) << "chosen for BORIS in the last 5 s";
    EXPECT_NE(Own(1)->idSpawnPosition, 6);

    // What the automation driver's `objects` reads of it all on ANNA's game.
    Driver driver(*engines[0]);
    auto fields = [&](const char* type) {
        const nlohmann::json answer =
            nlohmann::json::parse(driver.Handle(nlohmann::json{{"cmd", "objects"}, {"type", type}}.dump()));
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& object : answer["objects"])
            out.push_back(object["fields"]);
        return out;
    };
    const nlohmann::json rooms = fields("MatchNetworkManager").at(0);
    EXPECT_EQ(rooms["countPlayer"], 2);
    EXPECT_EQ(rooms["countIDForPlayer"], 2);
    EXPECT_EQ(rooms["countIDForBot"], 1000);
    EXPECT_EQ(rooms["isReadySetup"], true);
    EXPECT_EQ(rooms["isCreateMapDone"], false);
    EXPECT_TRUE(rooms.contains("idMap"));
    const nlohmann::json map = fields("ListSpawnPosition").at(0);
    EXPECT_EQ(map, (nlohmann::json{{"isReadyForSelectButton", true}, {"isDone", true}}));
    std::set<std::string> records;
    for (const nlohmann::json& r : fields("InformationPlayer"))
        records.insert(r.dump());
    EXPECT_EQ(records.count(nlohmann::json{{"idPlayer", 1}, {"namePlayer", "ANNA"}, {"idSpawnPosition", 6},
                                           {"isBot", false}}.dump()), 1u);
    const nlohmann::json connection = fields("ConnectAndJoinRandomRoom").at(0);
    EXPECT_EQ(connection["isMasterClient"], true);
    EXPECT_EQ(connection["playerCount"], 2);
    EXPECT_EQ(connection["roomName"], Client(0).currentRoom()->name());
}

// A hostile peer cannot speak for another's record or for the master: BORIS forges
// ANNA's id, name, spot and bot flag, a participant counter out of range and a map.
TEST_F(OnlineRoomSetup, AHostilePeerCannotSetAnothersRecordOrTheMastersDecisions) {
    OpenFromMenu("BattleRoyale", "ANNA");
    ASSERT_TRUE(StepUntilSeconds([&] { return Own(0) != nullptr; }, 5));
    OpenFromMenu("BattleRoyale", "BORIS");
    ASSERT_TRUE(StepUntilSeconds([&] { return Own(1) != nullptr && All<InformationPlayer>(0).size() == 2; }, 5));
    StepSeconds(0.5f);
    InformationPlayer* annaOnBoris = nullptr;
    for (InformationPlayer* r : All<InformationPlayer>(1))
        if (r != Own(1))
            annaOnBoris = r;
    ASSERT_TRUE(annaOnBoris);
    {
        EngineScope scope(*engines[1]);
        NetworkView& anna = *annaOnBoris->GetComponent<NetworkView>();
        namespace I = rpc::InformationPlayer;
        namespace M = rpc::MatchNetworkManager;
        rpc::Send<I::SyncInformation>(anna, 77, "MALLORY");
        rpc::Send<I::SetIDSpawnPosition>(anna, 4);
        rpc::Send<I::SetIsBot>(anna, true);
        NetworkView& rooms = *Rooms(1).GetComponent<NetworkView>();
        rpc::Send<M::SetCountIDForPlayer>(rooms, 5000);
        rpc::Send<M::SetCountIDForPlayer>(rooms, -1);
        rpc::Send<M::CreateMapDeathmatch>(rooms, 3);
        // BORIS's own record, with a name no player could type.
        rpc::Send<I::SyncInformation>(*Own(1)->GetComponent<NetworkView>(), 2, "BO\x01RIS THE TERRIBLE");
    }
    StepSeconds(0.5f);
    for (size_t peer : {size_t{0}, size_t{1}}) {
        SCOPED_TRACE(peer);
        InformationPlayer* anna = peer == 0 ? Own(0) : annaOnBoris;
        ASSERT_TRUE(anna) << "ANNA's own record is no longer hers";
        EXPECT_EQ(anna->idPlayer, 1);
        EXPECT_EQ(anna->namePlayer, "ANNA");
        EXPECT_EQ(anna->idSpawnPosition, -1);
        EXPECT_FALSE(anna->isBot);
        EXPECT_EQ(Rooms(peer).countIDForPlayer, 2);
        EXPECT_FALSE(Rooms(peer).isCreateMapDone);
    }
    InformationPlayer* borisOnAnna = nullptr;
    for (InformationPlayer* r : All<InformationPlayer>(0))
        if (r != Own(0))
            borisOnAnna = r;
    ASSERT_TRUE(borisOnAnna);
    EXPECT_EQ(borisOnAnna->namePlayer, "BORIS THE TE") << "12 characters, the control character dropped";
}

// A deathmatch of two players and a late third: one map each, teams by the shorter list,
// bots up to five characters, the room open below ten; when the master leaves the next
// one keeps the clock and the map for later joiners, and nobody loads the map again.
TEST_F(OnlineRoomSetup, ADeathmatchLoadsOneMapAndSurvivesItsMastersLeaving) {
    OpenFromMenu("Deathmatch", "ANNA");
    ASSERT_TRUE(StepUntilSeconds([&] { return Client(0).inRoom(); }, 5));
    OpenFromMenu("Deathmatch", "BORIS");
    ASSERT_TRUE(StepUntilSeconds([&] { return Match(1).mainPlayer && Match(0).mainPlayer; }, 10));
    EXPECT_EQ(Rooms(1).idMap, Rooms(0).idMap);
    EXPECT_EQ(MapsLoaded(0), 1);
    EXPECT_EQ(MapsLoaded(1), 1);
    EXPECT_NE(Match(0).idTeamMainPlayer, Match(1).idTeamMainPlayer) << "the second took the shorter team";

    // Two people: a bot a second until five characters.
    ASSERT_TRUE(StepUntilSeconds([&] { return All<Player>(0).size() == 5; }, 8));
    StepSeconds(2.5f);
    EXPECT_EQ(All<Player>(0).size(), 5u);
    EXPECT_TRUE(Client(0).currentRoom()->isOpen());

    G& a = Match(0);
    a.team1Kill = 4;
    a.team2Kill = 2;
    a.HandleListPlayerTeam1And2();
    const int shorter = a.listPlayerTeam2.size() < a.listPlayerTeam1.size() ? 1 : 0;
    OpenFromMenu("Deathmatch", "CARLA");
    ASSERT_TRUE(StepUntilSeconds([&] { return Match(2).mainPlayer != nullptr; }, 10));
    EXPECT_EQ(MapsLoaded(2), 1);
    EXPECT_EQ(Rooms(2).idMap, Rooms(0).idMap);
    EXPECT_EQ(Match(2).idTeamMainPlayer, shorter) << "the late joiner takes the shorter team";
    ASSERT_TRUE(StepUntilSeconds([&] { return Match(2).team1Kill == 4 && Match(2).team2Kill == 2; }, 2))
        << "the late joiner receives the running score";

    // The master leaves.
    const float clock = Match(1).maxTimeGameplay;
    engines[0].reset();
    ASSERT_TRUE(StepUntilSeconds([&] { return Client(1).isMasterClient() || Client(2).isMasterClient(); }, 5));
    const size_t master = Client(1).isMasterClient() ? 1 : 2;
    std::map<Player*, Vector3> bots;
    for (Player* p : All<Player>(master))
        if (p->isBot)
            bots[p] = p->transform().position();
    ASSERT_FALSE(bots.empty());
    StepSeconds(2);
    int moved = 0;
    for (auto& [bot, was] : bots) {
        EXPECT_TRUE(bot->GetComponent<NavMeshAgent>()->enabled()) << "the new master runs the bots";
        moved += Vec3::Distance(bot->transform().position(), was) > 0.5f;
    }
    EXPECT_GT(moved, 0) << "bots keep moving";
    EXPECT_LT(Match(1).maxTimeGameplay, clock - 1.5f) << "the new master runs the clock";
    EXPECT_NEAR(Match(1).maxTimeGameplay, Match(2).maxTimeGameplay, 1.0f);
    EXPECT_EQ(MapsLoaded(1), 1);
    EXPECT_EQ(MapsLoaded(2), 1);
    OpenFromMenu("Deathmatch", "DORA");
    ASSERT_TRUE(StepUntilSeconds([&] { return Rooms(3).isCreateMapDone; }, 5)) << "the new master's buffered map";
    EXPECT_EQ(Rooms(3).idMap, Rooms(master).idMap);
    EXPECT_EQ(MapsLoaded(3), 1);
}

} // namespace
} // namespace bf::test
