/*
 * Builds the settings page and the full-screen editor for the control layout. BuildControlEditor
 * comes first and returns a hidden panel; BuildSettingsBody then takes that panel, creates the
 * Setting component and wires every switch, slider and button to it. Setting holds the state and
 * handlers, while the code here only lays out widgets and stores references to them. The editor's
 * own reset button can be bound only once the Setting exists, so that happens at the end of the
 * second step.
 */
#include "content/SettingsBody.h"

#include <cctype>
#include <string>

#include "content/ControlButtons.h"
#include "content/MenuBuilder.h"
#include "menu/GetPositionButton.h"
#include "menu/Setting.h"
#include "menu/SoundManager.h"
#include "menu/UIDrag.h"
#include "platform/core/Engine.h"
#include "platform/fx/QualitySettings.h"
#include "platform/fx/ResolutionScaler.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace bf {

using namespace menukit;

namespace {

// Two columns with a gap on either side of the middle take 2 × 580 + 20 = 1180 units of width.
constexpr float kColumnWidth = 580;
constexpr float kTop = 60;     // below the page's title
constexpr float kRow = 64;     // a one-line card
constexpr float kGap = 10;

// A card of the column at x (-1 left, +1 right), `top` units below the top of the body.
GameObject* Card(MenuBuilder& ui, GameObject* parent, const std::string& name, float column, float top, float height) {
    // The offset leads to the card's centre, measured from the top middle of the body. A left card
    // in row 0 has x = -(290 + 10) = -300 and y = -60 - 32 = -92.
    GameObject* card = ui.Rect(name, parent, {0.5f, 1}, {column * (kColumnWidth / 2 + kGap), -top - height / 2},
                               {kColumnWidth, height});
    ui.Paint(card, kBar)->raycastTarget = false;
    return card;
}

// The card's caption, at its left (one-line cards) or along its top.
void Caption(MenuBuilder& ui, GameObject* card, const std::string& text, bool atTop = false) {
    // The left holder is 220 wide around x = 130, so its text starts 20 units from the card's
    // edge, as it does in the 540-wide holder along the top.
    GameObject* holder = atTop ? ui.Rect("Caption", card, {0.5f, 1}, {0, -24}, {kColumnWidth - 40, 32})
                               : ui.Rect("Caption", card, {0, 0.5f}, {130, 0}, {220, kRow});
    ui.Label("Text", holder, text, 22, TextAnchor::MiddleLeft, atTop ? kMuted : kText);
}

// Rows are 74 apart: row 0 starts at 60, row 1 at 134 and row 5 would start at 430.
float RowTop(int i) { return kTop + static_cast<float>(i) * (kRow + kGap); }

// The path must match the names given in BuildControlEditor. A null editor, or one without that
// button, is left unbound without an error.
void BindControlEditor(GameObject* editor, Setting* setting) {
    Transform* reset = editor ? editor->transform().Find("Bar/DefaultButton") : nullptr;
    if (auto* button = reset ? reset->gameObject().GetComponent<Button>() : nullptr)
        button->onClick.AddListener(setting, &Setting::OnClickDefaultControl);
}

} // namespace

// Siblings created later are drawn over earlier ones, so the backdrop comes first, then the stick
// guide, the draggable buttons and the bar.
GameObject* BuildControlEditor(MenuBuilder& ui, GameObject* canvas) {
    // An opaque stand-in for the match's view: sky, ground and the aim point.
    GameObject* editor = ui.Fill("EditControlPanel", canvas);
    ui.Paint(editor, Color(0.16f, 0.22f, 0.32f, 1), SpriteShape::None); // takes every tap meant for below
    GameObject* ground = ui.Fill("Ground", editor);
    // Lowering the top anchor leaves the ground on the bottom 42% of the screen; the blocks below
    // use the same 0.42 as their horizon.
    ground->GetComponent<RectTransform>()->anchorMax = {1, 0.42f};
    ui.Paint(ground, Color(0.10f, 0.14f, 0.12f, 1), SpriteShape::None)->raycastTarget = false;
    // Block buildings on the horizon, as a map shows them.
    const struct {
        float x, width, height;
    } blocks[] = {{0.08f, 150, 120}, {0.22f, 90, 190}, {0.36f, 200, 90}, {0.62f, 120, 160}, {0.78f, 180, 110},
                  {0.93f, 100, 210}};
    for (const auto& b : blocks) {
        // Raising a block by half its height puts its foot exactly on the horizon.
        GameObject* block = ui.Rect("Block", editor, {b.x, 0.42f}, {0, b.height / 2}, {b.width, b.height});
        ui.Paint(block, Color(0.11f, 0.15f, 0.22f, 1), SpriteShape::None)->raycastTarget = false;
    }
    ui.Paint(ui.Rect("AimPoint", editor, {0.5f, 0.5f}, {0, 0}, {44, 44}), Color(1, 1, 1, 0.6f), SpriteShape::Crosshair)
        ->raycastTarget = false;

    // Where the match's sticks stand, as a guide for the thumbs.
    GameObject* stick = ui.Rect("MoveStick", editor, {0, 0}, kMoveStickCentre, {kMoveStickSize, kMoveStickSize});
    // The stick is only a picture, so it must not catch drags meant for a button lying over it.
    ui.Paint(stick, Color(1, 1, 1, 0.25f), SpriteShape::Ring)->raycastTarget = false;
    ui.Paint(ui.Rect("Knob", stick, {0.5f, 0.5f}, {0, 0}, {90, 90}), Color(1, 1, 1, 0.18f), SpriteShape::Circle)
        ->raycastTarget = false;
    ui.Label("Caption", ui.Rect("Hint", stick, {0.5f, 0}, {0, -18}, {200, 30}), "MOVE", 16, TextAnchor::MiddleCenter,
             kMuted);

    GameObject* buttons = ui.Fill("Buttons", editor);
    // The index doubles as the control's type for both the button's looks and its UIDrag, so the
    // order of kControlButtons has to agree with UIDrag::Type.
    for (int type = 0; type < static_cast<int>(kControlButtons.size()); ++type) {
        GameObject* copy = BuildControlButton(ui, buttons, type);
        auto* drag = copy->AddComponent<UIDrag>();
        drag->type = static_cast<UIDrag::Type>(type);
        auto* trigger = copy->AddComponent<EventTrigger>();
        // Both events are needed: one starts the drag, the other follows the pointer. They go to
        // the UIDrag on the same copy.
        trigger->AddListener(EventTriggerType::BeginDrag, drag, &UIDrag::BeginDrag);
        trigger->AddListener(EventTriggerType::Drag, drag, &UIDrag::Drag);
    }

    // Below the menu's top banner, which stays up while the layout is edited.
    GameObject* bar = ui.Rect("Bar", editor, {0.5f, 1}, {0, -45 - BannerRoom()}, {0, 90});
    // The anchors are spread over the full width, so the width of 0 given above means no more and
    // no less than the parent's. With a height of 90, the offset of -45 puts the bar's top edge
    // right under the banner.
    bar->GetComponent<RectTransform>()->anchorMin = {0, 1};
    bar->GetComponent<RectTransform>()->anchorMax = {1, 1};
    ui.Paint(bar, kBar, SpriteShape::None);
    Text* title = ui.Label("Title", ui.Rect("Heading", bar, {0, 0.5f}, {250, 10}, {440, 40}), "CONTROL LAYOUT", 30,
                           TextAnchor::MiddleLeft);
    title->color = kText;
    ui.Label("Hint", ui.Rect("Hint", bar, {0, 0.5f}, {250, -22}, {440, 26}), "Drag a button to move it", 18,
             TextAnchor::MiddleLeft, kMuted);
    // The editor is handed to the lambda as its argument, so nothing is captured. Closing only
    // hides the panel, which can be shown again later.
    Button* done = ui.MakeButton("DoneButton", bar, {1, 0.5f}, {-110, 0}, {180, 62}, kPlay, editor,
                                 [](GameObject& panel) {
                                     panel.SetActive(false);
                                     SoundManager::Click();
                                 });
    ui.Label("Label", &done->gameObject(), "DONE", 24);
    // No handler is given here because the Setting that resets the layout does not exist yet;
    // BindControlEditor finds this button by name and adds it.
    Button* reset = ui.MakeButton("DefaultButton", bar, {1, 0.5f}, {-310, 0}, {180, 62}, kPlate);
    ui.Label("Label", &reset->gameObject(), "DEFAULT", 24);

    // Hidden only after everything is built; the settings page keeps a reference to it for
    // opening.
    editor->SetActive(false);
    return editor;
}

// `editor` may be null, in which case only the binding of its reset button is skipped here. The
// Setting returned lives on the new body object.
Setting* BuildSettingsBody(MenuBuilder& ui, GameObject* parent, GameObject* editor, ResolutionScaler* scaler) {
    GameObject* body = ui.Fill("Settings", parent);
    auto* setting = body->AddComponent<Setting>();
    setting->isForSettingPanel = true;
    setting->editControlPanel = editor;
    setting->resolutionScaler = scaler;

    // Left: the switches and sliders, one card each.
    struct SwitchRow {
        // Member pointers let one loop wire different handlers and fields; a new switch needs only
        // another row in the table.
        const char* name;
        const char* caption;
        void (Setting::*handler)(int);
        Ref<GameObject> Setting::*off;
        Ref<GameObject> Setting::*on;
    };
    const SwitchRow toggles[] = {
        {"Sound", "SOUND", &Setting::OnClickSound, &Setting::switchOffSound, &Setting::switchOnSound},
        {"AutoFire", "AUTO FIRE", &Setting::OnClickAutoFire, &Setting::switchOffAutoFire, &Setting::switchOnAutoFire},
    };
    // One counter runs through both loops, so the switches take rows 0 and 1 and the sliders rows
    // 2 to 4.
    int row = 0;
    for (const SwitchRow& t : toggles) {
        GameObject* card = Card(ui, body, std::string(t.name) + "Card", -1, RowTop(row++), kRow);
        Caption(ui, card, t.caption);
        auto faces = ui.MakeSwitch(std::string(t.name) + "Switch", card, {1, 0.5f}, {-80, 0}, setting, t.handler);
        // Setting needs both faces of the switch to show the current state.
        setting->*t.off = faces.off;
        setting->*t.on = faces.on;
    }
    struct SliderRow {
        const char* name;
        const char* caption;
        void (Setting::*handler)();
        Ref<Slider> Setting::*field;
    };
    const SliderRow bars[] = {
        {"Volume", "VOLUME", &Setting::OnValueChangedVolume, &Setting::volumeSlider},
        {"Sensitivity", "SENSITIVITY", &Setting::OnValueChangedSensitivity, &Setting::sensitivitySlider},
        {"ScaleRender", "RENDER SCALE", &Setting::OnValueChangedScaleRender, &Setting::scaleRenderSlider},
    };
    for (const SliderRow& b : bars) {
        GameObject* card = Card(ui, body, std::string(b.name) + "Card", -1, RowTop(row++), kRow);
        Caption(ui, card, b.caption);
        // The slider is 320 wide around 185 from the right edge, so it ends 25 units inside the
        // card.
        setting->*b.field = ui.MakeSlider(std::string(b.name) + "Slider", card, {1, 0.5f}, {-185, 0}, {320, 40},
                                          setting, b.handler);
    }

    // Right: the six quality levels, then the control layout.
    const float qualityHeight = 2 * kRow + 84;
    // The height is 2 × 64 + 84 = 212. The lower row of buttons ends at 148 + 30 = 178, which
    // leaves 34 units below it.
    GameObject* quality = Card(ui, body, "QualityCard", 1, RowTop(0), qualityHeight);
    Caption(ui, quality, "GRAPHICS QUALITY", true);
    for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
        // Levels fill two rows of three. Level 4 has 4 % 3 = 1 and 4 / 3 = 1, so it lands at x =
        // 0, y = -148.
        const float x = -186 + 186 * static_cast<float>(level % 3);
        const float y = -78 - 70 * static_cast<float>(level / 3);
        std::string caption(QualitySettings::kLevelNames[static_cast<size_t>(level)]);
        // std::toupper is undefined for negative values, hence the cast to unsigned char first.
        for (char& c : caption)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        Button* button = ui.Marked("Quality" + std::to_string(level), quality, {0.5f, 1}, {x, y}, {172, 60}, caption,
                                   20, true);
        // The level is bound to the listener, so one handler serves all the buttons.
        button->onClick.AddListener(setting, &Setting::OnClickQuality, level);
        // Buttons are appended in level order, so an index into listButton is the quality level.
        setting->listButton.push_back(&button->gameObject());
    }
    // The card starts at 60 + 212 + 10 = 282 and is 430 - 10 - 282 = 138 high. It ends at 420,
    // level with the last slider card on the left.
    const float controlsTop = RowTop(0) + qualityHeight + kGap;
    GameObject* controls = Card(ui, body, "ControlsCard", 1, controlsTop, RowTop(5) - kGap - controlsTop);
    Caption(ui, controls, "CONTROLS", true);
    struct Action {
        const char* name;
        const char* caption;
        float x;
        Color color;
        void (Setting::*handler)();
    };
    const Action actions[] = {
        {"EditControlButton", "EDIT LAYOUT", -140, kAccent, &Setting::OnClickEditControl},
        {"DefaultControlButton", "DEFAULT LAYOUT", 140, kPlate, &Setting::OnClickDefaultControl},
    };
    for (const Action& a : actions) {
        // The buttons are 264 wide and centred at -140 and 140, which leaves 16 units between
        // them.
        Button* button = ui.MakeButton(a.name, controls, {0.5f, 0}, {a.x, 46}, {264, 62}, a.color, setting,
                                       a.handler);
        ui.Label("Label", &button->gameObject(), a.caption, 22);
    }

    // Both reset buttons, on this page and in the editor, now call the same handler.
    BindControlEditor(editor, setting);
    return setting;
}

} // namespace bf
