#pragma once
// The three gameplay scenes, "OfflineGameplay", "BattleRoyale" and "Deathmatch". Each holds
// the match controller `GameManager` and the room and spawn manager `MatchNetworkManager`
// on scene views, the gameplay camera "Main Camera" (tagged "MainCamera", with the audio
// listener), the scene light, the kept "SoundManager", the scene settings, the HUD canvas
// with its desktop controls (MatchHud.h) and the fade's canvas "TransitionCanvas"
// (sorting order 30, above the HUD at 2 and the spawn map at 10). "BattleRoyale" adds
// the spawn map with its "ListSpawnPosition" (a scene view) and the spawn point
// containers "ListSpawnPlayer" and "ListSpawnWeapon". docs/hud.md lists the objects.
#include <functional>
#include <vector>

namespace bf {

class Engine;
class Scene;
struct Sprite;

inline constexpr int kGameManagerViewId = 1;
inline constexpr int kMatchNetworkManagerViewId = 2;
inline constexpr int kListSpawnPositionViewId = 3;

// The weapon icons by weapon id that the scenes give their match controller
// (`listIconGun`: the weapon cards and the kill feed). They are drawn from the weapon
// models, which only the weapons library knows; it installs its drawing here at game
// set-up. Without one the list stays empty.
using GunIconSource = std::function<std::vector<Sprite>(Engine&)>;
void SetGunIconSource(Engine& engine, GunIconSource source);

void BuildOfflineGameplayScene(Engine& engine, Scene& scene);
void BuildBattleRoyaleScene(Engine& engine, Scene& scene);
void BuildDeathmatchScene(Engine& engine, Scene& scene);

} // namespace bf
