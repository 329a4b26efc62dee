// The battle royale zone from its real template in the real "BattleRoyale" scene, run by
// the master of a room of its own: the rounds on Playing time, the damage table, the HUD
// countdown, the tint pulse and the outside test.
#include <cmath>

#include "MatchScene.h"

#include "content/Island.h"
#include "match/ForceFieldEffect.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

namespace bf::test {
namespace {

using Z = ForceFieldEffect;
constexpr Vector3 kCentre{12, -40, 7};
constexpr float kFrame = 1.0f / 30;

struct Zone : ::testing::Test {
    MatchScene game;
    G* match = nullptr;
    Z* zone = nullptr;

    void SetUp() override {
        game.JoinLocalRoom();
        match = &game.Open("BattleRoyale");
        GameObject* go = game.engine->Get<NetworkClient>()->InstantiateRoomObject("ForceField", kCentre, Quat::identity);
        ASSERT_TRUE(go);
        zone = go->GetComponent<Z>();
        game.engine->StepFrames(1, kFrame);
    }
    std::string Hud() { return game.TextOf("Canvas/GroupUIBattleRoyale/Zone/TimeCountdownForceFieldText"); }
    std::string DamageText() { return game.TextOf("Canvas/GroupUIBattleRoyale/Zone/DamageForceFieldText"); }
    Color Icon() { return match->iconForceFieldDamage->color; }
};

TEST_F(Zone, ItJoinsTheControllerAndMeasuresItsRadiusFromTheEdgeMarker) {
    EXPECT_EQ(match->forceField.Get(), zone);
    EXPECT_FLOAT_EQ(zone->radiusForceField, zone::kEdgeDistance * zone::kStartScale);
    EXPECT_EQ(DamageText(), "1 HP") << "the master broadcast round 0's damage";
    EXPECT_FLOAT_EQ(match->damageForceField, 1);
    // Not Playing yet: no clock runs.
    game.engine->StepSeconds(3, kFrame);
    EXPECT_FLOAT_EQ(zone->timeCountdown, 0);
    EXPECT_FLOAT_EQ(zone->transform().localScale().x, zone::kStartScale);
}

// Five minutes of Playing: each round waits 60 s and shrinks 15 s; the damage rises only
// when a shrink ends; the HUD counts as the rounds go and stays at "00:15" in the final
// round; the tint pulses within its range on this (the master's) screen.
TEST_F(Zone, FiveRoundsOnPlayingTime) {
    match->statusGame = G::StatusGame::Playing;
    struct Change {
        float at;
        std::string text;
        bool warning;
    };
    std::vector<Change> hud;
    std::vector<std::pair<float, std::string>> damages{{0, DamageText()}};
    float firstShrink = -1, lastScaleAt = -1, minOpacity = 1, maxOpacity = 0;
    std::shared_ptr<Material> material = zone->renderer->sharedMaterial();
    match->timeCountdownForceFieldText->text = ""; // so the first write shows
    for (float t = 0; t < 310; t += kFrame) {
        const float before = zone->transform().localScale().x;
        game.engine->StepFrames(1, kFrame);
        const float scale = zone->transform().localScale().x;
        if (firstShrink < 0 && scale < before)
            firstShrink = t;
        if (scale != before)
            lastScaleAt = t;
        if (!Hud().empty() && (hud.empty() || hud.back().text != Hud()))
            hud.push_back({t, Hud(), Icon() == zone->warningColor});
        if (damages.back().second != DamageText())
            damages.push_back({t, DamageText()});
        minOpacity = std::min(minOpacity, material->tint().a);
        maxOpacity = std::max(maxOpacity, material->tint().a);
        EXPECT_FLOAT_EQ(match->damageForceField, zone->damge);
    }
    EXPECT_NEAR(firstShrink, 60, 2 * kFrame) << "the first shrink starts at 60 s of Playing";
    // Each round ends on the frame past its 15 s and the next wait starts a frame later.
    EXPECT_NEAR(lastScaleAt, 300, 10 * kFrame) << "the last shrink ends at 300 s";
    EXPECT_FLOAT_EQ(zone->transform().localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(zone->transform().localScale().y, Z::kScaleY);
    EXPECT_FLOAT_EQ(zone->transform().localScale().z, 1.5f);
    EXPECT_FLOAT_EQ(zone->radiusForceField, zone::kEdgeDistance * 1.5f);
    EXPECT_EQ(zone->round, Z::Round::Round4);

    const std::vector<std::pair<float, std::string>> expectedDamage = {
        {0, "1 HP"}, {75, "5 HP"}, {150, "10 HP"}, {225, "25 HP"}, {300, "50 HP"}};
    ASSERT_EQ(damages.size(), expectedDamage.size());
    for (size_t i = 0; i < damages.size(); ++i) {
        EXPECT_NEAR(damages[i].first, expectedDamage[i].first, 3 * kFrame * float(i + 1)) << i;
        EXPECT_EQ(damages[i].second, expectedDamage[i].second);
    }

    // Round 0 on the HUD: 01:00 for one frame, 00:59 down to 00:00 in the normal colour,
    // 00:00 through the first second of the shrink, 00:14 down to 00:00 in the warning
    // colour, then 01:00 again for the next wait.
    std::vector<Change> expected = {{kFrame, "01:00", false}};
    for (int s = 59; s >= 0; --s)
        expected.push_back({60.0f - float(s) - 1, GameManager::ClockText(float(s)), false});
    for (int s = 14; s >= 0; --s)
        expected.push_back({75.0f - float(s), GameManager::ClockText(float(s)), true});
    expected.push_back({75, "01:00", false});
    ASSERT_GE(hud.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(hud[i].text, expected[i].text) << i;
        EXPECT_EQ(hud[i].warning, expected[i].warning) << hud[i].text << " at " << hud[i].at;
        EXPECT_NEAR(hud[i].at, expected[i].at, 3 * kFrame) << hud[i].text;
    }
    EXPECT_LT(hud[1].at - hud[0].at, 1.5f * kFrame) << "01:00 shows for a single frame";
    EXPECT_EQ(hud.back().text, "00:15") << "the final round leaves the shrink display at 15";
    EXPECT_TRUE(hud.back().warning);

    EXPECT_NEAR(minOpacity, zone->min / 255, 0.02f);
    EXPECT_NEAR(maxOpacity, zone->max / 255, 0.02f);
}

// The outside test measures the straight line to the centre 40 below the ground: at the
// final scale (radius 60) the safe disc at ground level is about 44.7 wide.
TEST_F(Zone, OutsideCountsTheHeightBelowTheGround) {
    zone->SyncScaleForceField(0, 1.5f);
    const Vector3 above{kCentre.x, 0, kCentre.z};
    EXPECT_FLOAT_EQ(Vec3::Distance(above, kCentre), zone::kDepth);
    struct Case {
        float east;
        bool outside;
    };
    const Case cases[] = {{0, false}, {44, false}, {45, true}, {-45, true}, {60, true}};
    for (const Case& c : cases)
        EXPECT_EQ(zone->IsOutside(above + Vector3{c.east, 0, 0}), c.outside) << c.east;
    EXPECT_NEAR(zone::GroundRadius(1.5f), 44.72f, 0.01f);
    EXPECT_FALSE(zone->IsOutside(kCentre + Vector3{0, 59.9f, 0})) << "straight up counts the same";
}

} // namespace
} // namespace bf::test
