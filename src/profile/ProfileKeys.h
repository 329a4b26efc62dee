#pragma once
// Every key of the stored profile, in the order of the profile table, with its kind and
// its "First..." guard, spelled as stored. Gameplay reads and writes through these
// (Prefs::Get(key::Money), Prefs::Set(key::LevelWeapon[id], level)), so a misspelt key
// does not compile and a value of the wrong kind is refused at compile time instead of
// reading 0.
//
//   Int, Float, String   one value of that kind; absent reads 0, 0.0f, ""
//   Flag                 a string, "OK" for yes and "" for no, read and written as a bool
//   ...At                indexed: the base name followed by the decimal id, no separator
//                        (LevelWeapon[3] is "LevelWeapon3"; ProgressWeapon[1][10] is
//                        "ProgressWeapon110")
//   guard                the flag that records that the key's one-time default was
//                        written (Prefs::Once(*key::Money.guard, ...)); declared just
//                        before the first key it guards
#include <cstddef>
#include <string>
#include <string_view>

namespace bf {

namespace key {

// A key name in a fixed buffer, so that keys are constants and an indexed key is built
// without touching the heap. The longest base name with two ints appended fits.
class Name {
public:
    static constexpr std::size_t kCapacity = 47;

    consteval Name(const char* name) {
        while (name[size_]) {
            if (size_ == kCapacity)
                throw "profile key name too long";
            chars_[size_] = name[size_];
            ++size_;
        }
    }
    // This name followed by the decimal form of `n`.
    constexpr Name Append(int n) const {
        Name out = *this;
        char digits[12];
        std::size_t count = 0;
        // In unsigned arithmetic, so that INT_MIN has a magnitude.
        unsigned magnitude = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        if (n < 0)
            digits[count++] = '-';
        while (count)
            out.chars_[out.size_++] = digits[--count];
        return out;
    }
    constexpr std::string_view view() const { return {chars_, size_}; }

private:
    char chars_[kCapacity + 1]{};
    std::size_t size_ = 0;
};

// The kinds, with the value type each reads and writes as.
struct IntKind { using Value = int; };
struct FloatKind { using Value = float; };
struct StringKind { using Value = std::string; };
struct FlagKind { using Value = bool; };

template <class Kind>
struct Key {
    using Value = typename Kind::Value;
    Name name;
    const Key<FlagKind>* guard = nullptr;
    constexpr std::string_view view() const { return name.view(); }
};

// A base name that takes `Indices` decimal numbers before it names one key.
template <class Kind, int Indices = 1>
struct IndexedKey {
    Name base;
    constexpr auto operator[](int id) const {
        if constexpr (Indices == 1)
            return Key<Kind>{base.Append(id)};
        else
            return IndexedKey<Kind, Indices - 1>{base.Append(id)};
    }
};

using Int = Key<IntKind>;
using Float = Key<FloatKind>;
using String = Key<StringKind>;
using Flag = Key<FlagKind>;
using IntAt = IndexedKey<IntKind>;
using FloatAt = IndexedKey<FloatKind>;
using FlagAt = IndexedKey<FlagKind>;

// --- Currency, rating and progression ---------------------------------------------------
inline constexpr Flag FirstMoney{"FirstMoney"};
inline constexpr Int Money{"Money", &FirstMoney};            // soft currency, 5000
inline constexpr Flag FirstGem{"FirstGem"};
inline constexpr Int Gem{"Gem", &FirstGem};                  // hard currency, 25
inline constexpr Flag FirstElo{"FirstElo"};
inline constexpr Int Elo{"Elo", &FirstElo};                  // online rating, 1000
inline constexpr Int Level{"Level"};                         // offline mission, 0-based
inline constexpr Int MoneyResult{"MoneyResult"};             // money of the last match
inline constexpr Int LevelHP{"LevelHP"};                     // 0..10
inline constexpr Int LevelArmor{"LevelArmor"};               // 0..10
inline constexpr Flag FirstHP{"FirstHP"};
inline constexpr Int HP{"HP", &FirstHP};                     // shown maximum health, 100
inline constexpr Flag FirstArmor{"FirstArmor"};
inline constexpr Int Armor{"Armor", &FirstArmor};            // shown maximum armor, 100
inline constexpr IntAt ProgressHP{"ProgressHP"};             // [n], n = 1..10: cost of level n
inline constexpr IntAt ProgressArmor{"ProgressArmor"};       // [n], n = 1..10

// --- Identity and mode selection --------------------------------------------------------
inline constexpr String NamePlayer{"NamePlayer"};
inline constexpr Flag FirstPlayername{"FirstPlayername"};    // a name was chosen or generated
inline constexpr String TypeGame{"TypeGame", &FirstElo};     // "BattleRoyale" or "Deathmatch"
inline constexpr String OfflineMode{"OfflineMode"};          // "Level", "Survival" or ""
inline constexpr Int SizeRoom{"SizeRoom"};                   // players per online room
inline constexpr String ModeGame2{"ModeGame2"};              // the matching key

// --- Weapons (ids 0..21) ----------------------------------------------------------------
inline constexpr Flag FirstMainWeapon{"FirstMainWeapon"};
inline constexpr Int MainWeapon{"MainWeapon", &FirstMainWeapon}; // weapon id, 0
inline constexpr Flag FirstSubWeapon{"FirstSubWeapon"};
inline constexpr Int SubWeapon{"SubWeapon", &FirstSubWeapon};    // weapon id, 9
inline constexpr FlagAt WeaponIsOwned{"WeaponIsOwned"};
inline constexpr FlagAt WeaponIsMustBuy{"WeaponIsMustBuy"};  // gems only
inline constexpr IntAt LevelWeapon{"LevelWeapon"};           // 0..10
inline constexpr IntAt WeaponPrice{"WeaponPrice"};           // money, ids 0..20
inline constexpr IndexedKey<IntKind, 2> ProgressWeapon{"ProgressWeapon"}; // [id][level], level 1..10
inline constexpr FloatAt DamageMin{"DamageMin"};             // level-0 value and gain per level
inline constexpr FloatAt UnitDamage{"UnitDamage"};
inline constexpr FloatAt FireRateMin{"FireRateMin"};         // shots per second
inline constexpr FloatAt UnitFireRate{"UnitFireRate"};
inline constexpr FloatAt AmmoMin{"AmmoMin"};                 // magazine
inline constexpr FloatAt UnitAmmo{"UnitAmmo"};
inline constexpr FloatAt MaxAmmoMin{"MaxAmmoMin"};           // magazine plus reserve
inline constexpr FloatAt UnitMaxAmmo{"UnitMaxAmmo"};

// --- Skins (ids 0..13) ------------------------------------------------------------------
inline constexpr Int SkinPlayer{"SkinPlayer"};               // skin id worn
inline constexpr FlagAt SkinIsOwned{"SkinIsOwned"};
inline constexpr FlagAt SkinIsMustBuy{"SkinIsMustBuy"};      // never written
inline constexpr IntAt SkinPrice{"SkinPrice"};               // money, 7500 each

// --- Settings ---------------------------------------------------------------------------
inline constexpr Flag FirstQuality{"FirstQuality"};
inline constexpr Int Quality{"Quality", &FirstQuality};                 // 0..5, 1
inline constexpr Float ScaleRender{"ScaleRender", &FirstQuality};       // 0.5..1.0, 0.65
inline constexpr Flag FirstSound{"FirstSound"};
inline constexpr Flag Sound{"Sound", &FirstSound};                      // on
inline constexpr Flag FirstSoundSlider{"FirstSoundSlider"};
inline constexpr Float SoundSlider{"SoundSlider", &FirstSoundSlider};   // master volume, 1.0
inline constexpr Flag FirstSensitivitySlider{"FirstSensitivitySlider"};
inline constexpr Float SensitivitySlider{"SensitivitySlider", &FirstSensitivitySlider}; // 0.5
inline constexpr Float Sensitivity{"Sensitivity", &FirstSensitivitySlider};             // 800
inline constexpr Flag FirstAutoFire{"FirstAutoFire"};
inline constexpr Flag AutoFire{"AutoFire", &FirstAutoFire};             // on
inline constexpr Flag FirstAutoAim{"FirstAutoAim"};
inline constexpr Flag AutoAim{"AutoAim", &FirstAutoAim};                // on, read by nothing

// --- Control layout: anchored button positions ------------------------------------------
// "Default..." holds the factory layout, rewritten at every menu start; "Current..." is
// the player's, copied from it once per install and on restoring the default layout.
inline constexpr Float DefaultFireX{"DefaultFireX"}, DefaultFireY{"DefaultFireY"};
inline constexpr Float DefaultReloadX{"DefaultReloadX"}, DefaultReloadY{"DefaultReloadY"};
inline constexpr Float DefaultRunX{"DefaultRunX"}, DefaultRunY{"DefaultRunY"};
inline constexpr Float DefaultAimX{"DefaultAimX"}, DefaultAimY{"DefaultAimY"};
inline constexpr Float DefaultJumpX{"DefaultJumpX"}, DefaultJumpY{"DefaultJumpY"};
inline constexpr Flag FirstCustomControl{"FirstCustomControl"};
inline constexpr Float CurrentFireX{"CurrentFireX", &FirstCustomControl};
inline constexpr Float CurrentFireY{"CurrentFireY", &FirstCustomControl};
inline constexpr Float CurrentReloadX{"CurrentReloadX", &FirstCustomControl};
inline constexpr Float CurrentReloadY{"CurrentReloadY", &FirstCustomControl};
inline constexpr Float CurrentRunX{"CurrentRunX", &FirstCustomControl};
inline constexpr Float CurrentRunY{"CurrentRunY", &FirstCustomControl};
inline constexpr Float CurrentAimX{"CurrentAimX", &FirstCustomControl};
inline constexpr Float CurrentAimY{"CurrentAimY", &FirstCustomControl};
inline constexpr Float CurrentJumpX{"CurrentJumpX", &FirstCustomControl};
inline constexpr Float CurrentJumpY{"CurrentJumpY", &FirstCustomControl};

// --- Rate prompt and advertising --------------------------------------------------------
inline constexpr Int CountRateGame{"CountRateGame"};         // matches since the prompt
inline constexpr Flag RateGame{"RateGame"};                  // rated or declined for ever
inline constexpr Flag RequestAds{"RequestAds"};              // cleared at start and quit
inline constexpr Flag RequestRewardAds{"RequestRewardAds"};  // cleared at start and quit
inline constexpr Flag SuccessLoadAds{"SuccessLoadAds"};
inline constexpr Int VideoAdRewarded{"VideoAdRewarded"};     // 0 money, 1 triple, 2 trial
inline constexpr Int IDItemReward{"IDItemReward"};
inline constexpr Flag IsWeaponReward{"IsWeaponReward"};
inline constexpr Flag IsSkinReward{"IsSkinReward"};
inline constexpr String TypeWeaponReward{"TypeWeaponReward"}; // "MainWeapon" or "SubWeapon"
inline constexpr IntAt TimeIDTry{"TimeIDTry"};               // seconds since midnight, -1 none
inline constexpr Flag FirstIDGamePopupAds{"FirstIDGamePopupAds"};
inline constexpr Int IDGamePopupAds{"IDGamePopupAds", &FirstIDGamePopupAds};

} // namespace key

} // namespace bf
