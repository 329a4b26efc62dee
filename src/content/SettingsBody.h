#pragma once
// The settings body and the control-layout editor, built the same way for the menu's
// settings page and for the match's settings panel.
namespace bf {

class Engine;
class GameObject;
class ResolutionScaler;
class Setting;

namespace menukit {
class MenuBuilder;
}

// The full-screen layout editor under `canvas` (a screen canvas), hidden: a draggable
// copy of each of the five layout-placed buttons (UIDrag and GetPositionButton), a
// movement stick outline, and a top bar whose "DONE" hides the editor and whose
// "DEFAULT" restores the factory layout once BuildSettingsBody has bound it.
GameObject* BuildControlEditor(menukit::MenuBuilder& ui, GameObject* canvas);

// The settings widgets laid out in `parent` (at least 1200 × 380 canvas units, its top
// 60 units left free for a title) with their Setting, which acts on `scaler`, opens
// `editor` and serves its "DEFAULT". The slider handlers act (isForSettingPanel).
Setting* BuildSettingsBody(menukit::MenuBuilder& ui, GameObject* parent, GameObject* editor,
                           ResolutionScaler* scaler);

} // namespace bf
