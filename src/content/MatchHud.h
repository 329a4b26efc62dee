#pragma once
// The in-match HUD of the three gameplay scenes, laid out for a phone held landscape and
// readable in a desktop window, built with the menu kit. Object names and paths are
// fixed (docs/hud.md), so that scripts press them through the driver.
namespace bf {

class Engine;
class GameManager;
class GameObject;
class ResolutionScaler;

namespace menukit {
class MenuBuilder;
}

// The HUD canvas "Canvas" (sorting order 2) with every HUD object the controller refers
// to, wired into `match`; the groups of other modes than `match->modeGame` start hidden.
// `scaler` is the scene's, driven by the settings panel.
GameObject* BuildMatchHud(menukit::MenuBuilder& ui, GameManager* match, ResolutionScaler* scaler);

// The spawn map's canvas "CanvasSpawnPosition" with its selection screen and countdown
// (battle royale), wired into `match`; returns the map's square frame "MapArea", where the
// spawn map goes.
GameObject* BuildSpawnSelection(menukit::MenuBuilder& ui, GameManager* match);

// The banner and kill-feed entry templates the HUD creates: "KillNormalUI",
// "KillHeadshotUI", "NotificationTeam1UI", "NotificationTeam2UI".
void RegisterMatchTemplates(Engine& engine);

} // namespace bf
