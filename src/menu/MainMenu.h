#pragma once
// The main menu's controller, a scene singleton of "MainMenu". On creation it brings the
// profile up to date: the first-run defaults (each written once per install under its
// "First..." guard) and the catalogue (prices, stats, upgrade costs, factory control
// layout and must-buy set), which it rewrites at every start so that a new catalogue
// reaches old profiles while purchases and levels stay as they were.
#include "platform/core/Component.h"
#include "platform/core/Static.h"

namespace bf {

class MainMenu : public Component {
public:
    static inline StaticRef<MainMenu> Instance;

    // Sets Instance, then SetupFirstRun, then the catalogue writers in this order:
    // SetupProgressCharacter, SetupStatusGun, SetupDatabaseWeapon, SetupPriceSkin.
    void Awake() override;

    // --- Start-up sequence, in the order Awake runs it ---------------------------------
    // Factory layout, the guarded defaults (layout copy, mode and rating, money, gems,
    // health, armor, loadout) and the ownership and must-buy flags forced at every start.
    void SetupFirstRun();
    // "ProgressHP" + n and "ProgressArmor" + n, n = 1..10.
    void SetupProgressCharacter();
    // The 176 floats of the stat table: eight per weapon 0..21.
    void SetupStatusGun();
    // Price and upgrade curve of weapons 0..20, in the catalogue's database order.
    void SetupDatabaseWeapon();
    // The ten costs of curve `type` for the weapon, level 1 first; a type outside 0..5
    // writes nothing.
    void SetupProgressWeapon(int idWeapon, int type);
    // "SkinPrice" + id for skins 0..13.
    void SetupPriceSkin();
};

} // namespace bf
