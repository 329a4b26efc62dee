/*
 * Fills a NetworkTemplates table by hand, then checks the template names it gives back for ids and
 * which of those names an engine has no template for. The table is reached through the engine, so
 * each test builds its own and fills the table before asking.
 */
#include <gtest/gtest.h>

#include "network/NetworkTemplates.h"
#include "platform/core/Engine.h"

namespace bf::test {

TEST(NetworkTemplates, GunsAndItemsTakeTheirPrefixesAndUnknownIdsNameNothing) {
    Engine engine(EngineOptions{1, true});
    NetworkTemplates& names = NetworkTemplates::Of(engine);
    names.SetGun(3, "Sniper", "SniperItem");
    names.SetGun(21, "Flashlight", "");
    // Weapon ids end at 21, so this call must leave nothing behind: GunTemplate(22) comes back
    // empty below, like the unset 4 and the negative -1.
    names.SetGun(22, "Beyond", "BeyondItem");
    names.SetProjectile(7, "Grenade");
    names.SetProjectile(0, "Bullet", "BulletImpact");

    EXPECT_EQ(names.GunTemplate(3), "Guns/Sniper");
    EXPECT_EQ(names.GunItemTemplate(3), "GunItem/SniperItem");
    EXPECT_EQ(names.GunTemplate(21), "Guns/Flashlight");
    EXPECT_EQ(names.GunItemTemplate(21), "") << "a weapon that never lies on the ground";
    for (int id : {-1, 4, 22})
        EXPECT_EQ(names.GunTemplate(id), "") << id;
    EXPECT_EQ(names.ProjectileTemplate(0), "Bullet");
    EXPECT_EQ(names.ImpactTemplate(0), "BulletImpact");
    EXPECT_EQ(names.ProjectileTemplate(7), "Grenade");
    EXPECT_EQ(names.ImpactTemplate(7), "");
    EXPECT_EQ(names.ProjectileTemplate(5), "");
    EXPECT_EQ(names.ProjectileTemplate(-1), "");
}

TEST(NetworkTemplates, MissingNamesWhatTheContentNamedButNeverRegistered) {
    Engine engine(EngineOptions{1, true});
    NetworkTemplates& names = NetworkTemplates::Of(engine);
    names.playerGO = "Player";
    names.botGO = "Bot";
    names.SetGun(0, "Pistol", "PistolItem");
    names.SetProjectile(0, "Bullet", "BulletImpact");
    for (const char* t : {"Player", "Guns/Pistol", "Bullet"})
        engine.RegisterTemplate(t, [](GameObject&) {});
    // The whole vector is compared, so order counts: bot, gun item, impact. The three registered
    // names drop out, and ids never set add no entry.
    EXPECT_EQ(names.Missing(engine), (std::vector<std::string>{"Bot", "GunItem/PistolItem", "BulletImpact"}));

    Engine other(EngineOptions{1, true});
    EXPECT_TRUE(NetworkTemplates::Of(other).playerGO.empty()) << "each engine keeps its own table";
}

} // namespace bf::test
