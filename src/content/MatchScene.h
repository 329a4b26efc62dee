#pragma once
// The three gameplay scenes, "OfflineGameplay", "BattleRoyale" and "Deathmatch", as far
// as the match controller goes: the `GameManager` with its scene view, and the HUD it
// drives. Maps, characters and the full HUD are added to these builders later.
//
// Objects, by path (the driver and the tests find them so):
//   GameManager                        the controller (scene view kGameManagerViewId)
//   Canvas                             the HUD, sorting order 2
//     TimeGameplayText                 match clock
//     Team1KillText, Team2KillText     scores (Deathmatch only)
//     ListTeam1UI, ListTeam2UI         rosters (Deathmatch only): Slot0..Slot4, each with child 0 "Filled"
//     GroupUIBattleRoyale              AliveText, KilledText (BattleRoyale only)
//     StatusNetwork/StatusNetworkText  the search line (hidden offline)
//     TimeSearchingForPlayer/TimeSearchingText
//     ListNotificationKill             the kill feed
//     BloodScreen                      the red hit flash (takes no touches)
//     SettingButton                    opens PanelSetting
//     PanelSetting                     Body (the menu's settings widgets), CloseButton, ExitButton
//     EndGameDeathmatch, EndGameBattleRoyale, EndGameLevelMode, EndGameSurvivalMode
//                                      result panels, built inactive: StatusEndGameText,
//                                      MoneyText, EloText, TripleMoneyButton/ExtraMoneyText,
//                                      ExitButton; the survival panel also TimeText,
//                                      ZombieText, BossText
//   CanvasSpawnPosition/CanvasSelectSpawnPosition/TimeCountdownText   battle royale
//   TransitionCanvas/BgTranstation     the fade, sorting order 30
//   Directional Light                  the scene light
//   SceneSettings                      post-processing and render scale (as in the menu)
// Templates: "KillNormalUI", "KillHeadshotUI" (banners), "NotificationTeam1UI",
// "NotificationTeam2UI" (kill-feed entries).
namespace bf {

class Engine;
class Scene;

inline constexpr int kGameManagerViewId = 1;

void BuildOfflineGameplayScene(Engine& engine, Scene& scene);
void BuildBattleRoyaleScene(Engine& engine, Scene& scene);
void BuildDeathmatchScene(Engine& engine, Scene& scene);
// The banner and kill-feed templates the three scenes create.
void RegisterMatchTemplates(Engine& engine);

} // namespace bf
