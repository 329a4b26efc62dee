#pragma once
// The three gameplay scenes, "OfflineGameplay", "BattleRoyale" and "Deathmatch". Each holds
// the match controller `GameManager` and the room and spawn manager `MatchNetworkManager`
// on scene views, the gameplay camera "Main Camera" (tagged "MainCamera", with the audio
// listener), the scene light, the kept "SoundManager", the scene settings, the HUD canvas
// with its desktop controls (MatchHud.h) and the fade's canvas "TransitionCanvas"
// (sorting order 30, above the HUD at 2 and the spawn map at 10). "BattleRoyale" adds
// the spawn map with its "ListSpawnPosition" (a scene view) and the spawn point
// containers "ListSpawnPlayer" and "ListSpawnWeapon". docs/hud.md lists the objects.
namespace bf {

class Engine;
class Scene;

inline constexpr int kGameManagerViewId = 1;
inline constexpr int kMatchNetworkManagerViewId = 2;
inline constexpr int kListSpawnPositionViewId = 3;

void BuildOfflineGameplayScene(Engine& engine, Scene& scene);
void BuildBattleRoyaleScene(Engine& engine, Scene& scene);
void BuildDeathmatchScene(Engine& engine, Scene& scene);

} // namespace bf
