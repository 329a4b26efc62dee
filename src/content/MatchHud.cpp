/*
 * Builds the match screen in code and stores in the GameManager the widgets that the match later
 * updates. BuildMatchHud creates the canvas and runs the section builders one after another on it,
 * so the order of the calls is also the order of the canvas's children. The builders read the
 * match's mode and network status while they run, so both must be set beforehand. Small helpers
 * for plates, labels and icons keep decoration from taking touches. A second canvas holds the
 * landing choice, and the templates registered at the end are built later, when something asks for
 * them by name.
 */
#include "content/MatchHud.h"

#include <array>
#include <memory>
#include <string>

#include "ads/CheckButtonAd.h"
#include "content/ControlButtons.h"
#include "content/MenuBuilder.h"
#include "content/ScreenCanvas.h"
#include "content/SettingsBody.h"
#include "match/BloodScreen.h"
#include "match/EndGamePanel.h"
#include "match/GameManager.h"
#include "match/InformationPlayer.h"
#include "match/NotificationKill.h"
#include "match/ShowStatusNetwork.h"
#include "match/UIPanel.h"
#include "menu/AdjustPositionItem.h"
#include "network/NetworkTemplates.h"
#include "network/ShowFPS.h"
#include "network/ShowPing.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/net/NetworkView.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/WeaponCatalogue.h"

namespace bf {

namespace {

using G = GameManager;
using menukit::MenuBuilder;

// Glass plates over the world, so the arena shows through the HUD.
constexpr Color kGlass{0.04f, 0.06f, 0.11f, 0.62f};
constexpr Color kGlassLight{0.16f, 0.20f, 0.30f, 0.70f};
constexpr Color kPanel{0.08f, 0.10f, 0.16f, 0.94f};
constexpr Color kTeam1{0.30f, 0.58f, 1.0f, 1};
constexpr Color kTeam2{1.0f, 0.36f, 0.30f, 1};
constexpr Color kHealth{0.36f, 0.86f, 0.40f, 1};
constexpr Color kArmor{0.36f, 0.70f, 1.0f, 1};
constexpr Color kZone{0.78f, 0.40f, 1.0f, 1};

// The card colours in the order of WeaponCategory::colourSlot: automatic, minigun,
// handgun, shotgun, sniper, grenade launcher, flame gun, flashlight.
const std::array<Color, 8> kCardColours{{
    {0.85f, 0.50f, 0.16f, 0.85f},
    {0.80f, 0.26f, 0.22f, 0.85f},
    {0.36f, 0.46f, 0.62f, 0.85f},
    {0.60f, 0.40f, 0.24f, 0.85f},
    {0.26f, 0.60f, 0.36f, 0.85f},
    {0.52f, 0.34f, 0.72f, 0.85f},
    {0.90f, 0.34f, 0.10f, 0.85f},
    {0.80f, 0.72f, 0.26f, 0.85f},
}};

// The bars' full width and height: the character scales the bar to its share of 1215.
constexpr Vector2 kBarSize{1215, 60};

// Switching raycastTarget off lets touches pass through to whatever lies behind, such as the
// button or stick a plate decorates. Surfaces that must catch a finger call ui.Paint directly
// instead, as the sticks and the pause panel do.
Image* Plate(MenuBuilder& ui, GameObject* go, Color color = kGlass, SpriteShape shape = SpriteShape::RoundedRect) {
    Image* image = ui.Paint(go, color, shape);
    image->raycastTarget = false;
    return image;
}

// A one-line label centred at an anchor point of its parent; it takes no touches.
Text* Write(MenuBuilder& ui, const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size,
            const std::string& text, int fontSize, TextAnchor align = TextAnchor::MiddleCenter,
            Color color = menukit::kText) {
    Text* label = ui.Label(name, parent, text, fontSize, align, color);
    auto* rt = label->GetComponent<RectTransform>();
    // With both anchors at the same point, sizeDelta is the label's actual size and
    // anchoredPosition its distance from that point. With separate anchors the size would be added
    // to a stretched parent size instead.
    rt->anchorMin = rt->anchorMax = at;
    rt->anchoredPosition = offset;
    rt->sizeDelta = size;
    label->raycastTarget = false;
    return label;
}

Image* Icon(MenuBuilder& ui, const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, float size,
            SpriteShape shape, Color color) {
    return Plate(ui, ui.Rect(name, parent, at, offset, {size, size}), color, shape);
}

// --- Controls ------------------------------------------------------------------------------

Joystick* Stick(MenuBuilder& ui, const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, float size,
                const char* caption) {
    GameObject* go = ui.Rect(name, parent, at, offset, {size, size});
    ui.Paint(go, {0.05f, 0.07f, 0.12f, 0.35f}, SpriteShape::Circle); // catches the finger
    // The rim, the handle and the caption take no touches, so a finger on top of them still lands
    // on the painted circle of the object that carries the Joystick.
    Plate(ui, ui.Inset("Rim", go, 0), {1, 1, 1, 0.30f}, SpriteShape::Ring);
    auto* stick = go->AddComponent<Joystick>();
    // The handle's size follows the stick's: the 180-unit look stick gets a handle of 75.6 units.
    GameObject* handle = ui.Rect("Handle", go, {0.5f, 0.5f}, {0, 0}, {size * 0.42f, size * 0.42f});
    Plate(ui, handle, {1, 1, 1, 0.55f}, SpriteShape::Circle);
    if (caption)
        Write(ui, "Caption", go, {0.5f, 0}, {0, 16}, {size, 20}, caption, 13, TextAnchor::MiddleCenter,
              {1, 1, 1, 0.6f});
    stick->handle = handle->GetComponent<RectTransform>();
    stick->handleRange = 0.6f;
    return stick;
}

void BuildControls(MenuBuilder& ui, GameObject* canvas, G* match) {
    match->joystickMovement = Stick(ui, "JoystickMovement", canvas, {0, 0}, kMoveStickCentre, kMoveStickSize, nullptr);
    // The look area sits right of the screen's middle, clear of the buttons and the feed.
    match->joystickRoateCamera = Stick(ui, "JoystickRoateCamera", canvas, {1, 0.5f}, {-400, 40}, 180, "LOOK");

    // The five layout-placed buttons, the same as the layout editor draws.
    GameObject* layer = ui.Fill("Controls", canvas);
    // The number chooses which control is drawn and the component added here decides how it
    // reacts, so the two must stay paired: 0 fire, 1 reload, 2 run, 3 aim, 4 jump. Fire gets a
    // Joystick rather than a Button, and run an EventTrigger.
    GameObject* fire = BuildControlButton(ui, layer, 0);
    match->fireButton = fire->AddComponent<Joystick>();
    match->reloadButton = BuildControlButton(ui, layer, 1)->AddComponent<Button>();
    match->runButton = BuildControlButton(ui, layer, 2)->AddComponent<EventTrigger>();
    match->aimButton = BuildControlButton(ui, layer, 3)->AddComponent<Button>();
    match->jumpButton = BuildControlButton(ui, layer, 4)->AddComponent<Button>();

    Icon(ui, "Crosshair", canvas, {0.5f, 0.5f}, {0, 0}, 34, SpriteShape::Crosshair, {1, 1, 1, 0.85f});
}

// --- Weapon cards --------------------------------------------------------------------------

struct Card {
    Image* background;
    Text* name;
    Image* icon;
    Text* ammo;
    AdjustPositionItem* placer;
};

// Long guns fill the card's width, the handgun and the flashlight less of it.
void PlaceIcons(AdjustPositionItem* placer) {
    // Adds one position and one size per weapon id, in id order, so an index into either list is
    // the weapon id. The lists are appended to, so this must run once per placer; a second run
    // would double them.
    for (int id = 0; id < WeaponCatalogue::kWeaponCount; ++id) {
        // A weapon without a category falls back to slot 0 and so gets the long-gun size of 112 by
        // 40. Slot 2, the handgun, gets 58 by 38, and slot 7, the flashlight, 56 by 28.
        const int slot = WeaponCatalogue::Category(id) ? WeaponCatalogue::Category(id)->colourSlot : 0;
        const Vector2 size = slot == 2 ? Vector2{58, 38} : slot == 7 ? Vector2{56, 28} : Vector2{112, 40};
        placer->listPosition.push_back({0, 2});
        placer->listSize.push_back(size);
    }
}

// The elements of one card inside `go`: colour, icon (hidden until a gun fills it), name
// at the top left, ammunition at the bottom right (its parent shown with a gun).
Card CardElements(MenuBuilder& ui, GameObject* go, int number) {
    // The number becomes the suffix of the element names: 1 and 2 for the carried weapons, 3 and 4
    // for the guns offered for pickup.
    const std::string n = std::to_string(number);
    Card card{};
    // The inset leaves a narrow edge uncovered. On a carried weapon the accent-coloured
    // BackgroundChoose lies beneath, so the edge shows as a frame round the chosen card.
    card.background = Plate(ui, ui.Inset("BackgroundGun" + n, go, 3), {0.12f, 0.15f, 0.22f, 0.95f});
    GameObject* icon = ui.Rect("IconGunImage" + n, go, {0.5f, 0.5f}, {0, 2}, {112, 40});
    card.icon = Plate(ui, icon, menukit::kText, SpriteShape::None);
    icon->SetActive(false);
    card.name = Write(ui, "NameGunText" + n, go, {0, 1}, {70, -12}, {128, 18}, "", 12, TextAnchor::MiddleLeft);
    // The text gets a parent of its own so that the whole ammunition group can be switched on and
    // off while the card itself stays visible.
    GameObject* ammo = ui.Rect("Ammo" + n, go, {1, 0}, {-52, 13}, {96, 22});
    card.ammo = ui.Label("AmmoText" + n, ammo, "", 16, TextAnchor::MiddleRight);
    // This label is made with ui.Label and not with Write, so its touches have to be switched off
    // by hand; otherwise it could take a tap meant for the weapon button.
    card.ammo->raycastTarget = false;
    ammo->SetActive(false);
    card.placer = go->AddComponent<AdjustPositionItem>();
    card.placer->icon = icon->GetComponent<RectTransform>();
    PlaceIcons(card.placer);
    return card;
}

void BuildWeaponCards(MenuBuilder& ui, GameObject* canvas, G* match) {
    match->listColorBackground.assign(kCardColours.begin(), kCardColours.end());
    // Entries 0 and 1 are the carried weapons, entries 2 and 3 the pickup prompts. The pointer
    // tables at the end of the function rely on this order.
    std::array<Card, 4> cards{};
    for (int slot = 0; slot < 2; ++slot) {
        const std::string n = std::to_string(slot + 1);
        // The buttons are 180 wide with centres at -94 and 94, so they span -184 to -4 and 4 to
        // 184, which leaves a gap of 8 in the middle.
        Button* button = ui.MakeButton("Weapon" + n, canvas, {0.5f, 0}, {slot == 0 ? -94.0f : 94.0f, 48}, {180, 72},
                                       kGlass);
        // Must be created before the card elements: later children draw on top, and the card's
        // background has to cover this accent plate except at its edge. Weapon 1 starts as the
        // chosen one.
        GameObject* choose = ui.Fill("BackgroundChoose" + n, &button->gameObject());
        Plate(ui, choose, menukit::kAccent);
        choose->SetActive(slot == 0);
        cards[static_cast<size_t>(slot)] = CardElements(ui, &button->gameObject(), slot + 1);
        Write(ui, "Key", &button->gameObject(), {0, 1}, {12, -12}, {16, 16}, n, 12, TextAnchor::MiddleCenter,
              menukit::kMuted);
        (slot == 0 ? match->weapon1 : match->weapon2) = button;
        (slot == 0 ? match->backgroundChoose1 : match->backgroundChoose2) = choose;
    }
    // The pickup prompts, one above each slot: the gun on the ground and its button.
    for (int slot = 0; slot < 2; ++slot) {
        const std::string n = std::to_string(slot + 1);
        // Placed to clear what lies below: the weapon buttons reach from 12 to 84 above the bottom
        // edge, the health and armour plate from 94 to 138, and the prompt from 142 to 238.
        GameObject* prompt = ui.Rect("PickupGun" + n, canvas, {0.5f, 0}, {slot == 0 ? -94.0f : 94.0f, 190}, {180, 96});
        Plate(ui, prompt, kGlass);
        GameObject* cardArea = ui.Rect("Card", prompt, {0.5f, 1}, {0, -31}, {172, 56});
        // The card goes into array entry slot + 2 but is numbered slot + 3, because the element
        // names count from 1. The first prompt is therefore entry 2 with names ending in 3,
        // matching backgroundGun3 and its companions.
        cards[static_cast<size_t>(slot + 2)] = CardElements(ui, cardArea, slot + 3);
        Button* pick = ui.MakeButton("WeaponPickup" + n, prompt, {0.5f, 0}, {0, 19}, {164, 30}, menukit::kAccent);
        ui.Label("Label", &pick->gameObject(), "PICK UP", 15, TextAnchor::MiddleCenter, {0.1f, 0.08f, 0.05f, 1})
            ->raycastTarget = false;
        (slot == 0 ? match->weaponPickup1 : match->weaponPickup2) = pick;
        (slot == 0 ? match->pickupGun1 : match->pickupGun2) = prompt;
        // The prompt starts hidden, but its button and card are stored in the match already, so
        // showing it later needs no further building.
        prompt->SetActive(false);
    }
    // These tables hold the addresses of the match's numbered fields, so that one loop can fill
    // them. Position i in each table must belong to cards[i]; swapping two entries would send one
    // card's updates to another card.
    Ref<Image>* backgrounds[] = {&match->backgroundGun1, &match->backgroundGun2, &match->backgroundGun3,
                                 &match->backgroundGun4};
    Ref<Text>* names[] = {&match->nameGunText1, &match->nameGunText2, &match->nameGunText3, &match->nameGunText4};
    Ref<Image>* icons[] = {&match->iconGunImage1, &match->iconGunImage2, &match->iconGunImage3,
                           &match->iconGunImage4};
    Ref<Text>* ammo[] = {&match->ammoText1, &match->ammoText2, &match->ammoText3, &match->ammoText4};
    for (size_t i = 0; i < cards.size(); ++i) {
        *backgrounds[i] = cards[i].background;
        *names[i] = cards[i].name;
        *icons[i] = cards[i].icon;
        *ammo[i] = cards[i].ammo;
        // The placers are appended in card order, carried weapons first and pickups after them.
        // Building the cards again for the same match would add four more entries rather than
        // replace these.
        match->adjustPositionItems.push_back(cards[i].placer);
    }
}

// --- Bars ----------------------------------------------------------------------------------

// A bar of kBarSize inside a parent scaled down to `scale`; the parent's child 1 is its
// "hp/maxHp" text.
RectTransform* Bar(MenuBuilder& ui, const std::string& name, GameObject* parent, Vector2 offset, float scale,
                   Color color, const std::string& text) {
    // The track keeps the full 1215 by 60 size and is shrunk by its scale, so code that sets the
    // fill can work in the same units for bars of different sizes. At scale 0.3 the bar appears
    // 364.5 by 18 and its size 50 text as 15; at 0.12 it appears about 146 by 7.
    GameObject* track = ui.Rect(name, parent, {0.5f, 0.5f}, offset, kBarSize);
    track->transform().SetLocalScale({scale, scale, 1});
    Plate(ui, track, {0, 0, 0, 0.55f}, SpriteShape::None);
    GameObject* fill = ui.Rect(name + "Fill", track, {0, 0.5f}, {0, 0}, kBarSize);
    auto* rt = fill->GetComponent<RectTransform>();
    // The pivot sits on the left edge so that the left end stays put when the bar shrinks. With
    // half the health left the fill covers 607.5 of 1215 units, counted from the left; a centred
    // pivot would pull in both ends.
    rt->pivot = {0, 0.5f};
    Plate(ui, fill, color, SpriteShape::None);
    // The text is created after the fill, which makes it child 1 of the track. With an empty
    // string it is left out, as for the small bars of the protect panel, and the track then has
    // the fill as its single child.
    if (!text.empty()) {
        Text* label = ui.Label(name + "Text", track, text, 50);
        label->raycastTarget = false;
    }
    // Returns the fill and not the track, since the fill is what changes with the value.
    return rt;
}

void BuildBars(MenuBuilder& ui, GameObject* canvas, G* match) {
    // At scale 0.3 the bars are 364.5 wide and sit 14 right of the centre, so they span about -168
    // to 196 inside a plate that reaches from -198 to 198. The strip left over on the left holds
    // the two icons. The bars are 18 high at heights 10 and -10, which keeps 2 units between them.
    GameObject* status = ui.Rect("Status", canvas, {0.5f, 0}, {0, 116}, {396, 44});
    Plate(ui, status, kGlass);
    Icon(ui, "HealthIcon", status, {0, 0.5f}, {14, 10}, 16, SpriteShape::Plus, kHealth);
    Icon(ui, "ArmorIcon", status, {0, 0.5f}, {14, -10}, 14, SpriteShape::Check, kArmor);
    match->hpBar = Bar(ui, "HealthBar", status, {14, 10}, 0.3f, kHealth, "100/100");
    match->spBar = Bar(ui, "ArmorBar", status, {14, -10}, 0.3f, kArmor, "100/100");
}

// --- Top of the screen ---------------------------------------------------------------------

// A number shown as "00" with a caption before it.
GameObject* Counter(MenuBuilder& ui, const std::string& name, GameObject* parent, float y, const std::string& caption) {
    // Child 0 is the current count and child 1 the maximum. In both groups the number is child 1,
    // after the caption or the slash, so a lookup by position works the same way for either; keep
    // this order when adding elements.
    GameObject* group = ui.Rect(name, parent, {0.5f, 1}, {0, y}, {236, 26});
    GameObject* current = ui.Rect("Current", group, {0, 0.5f}, {90, 0}, {180, 26});
    Write(ui, "Caption", current, {0, 0.5f}, {60, 0}, {120, 26}, caption, 15, TextAnchor::MiddleLeft, menukit::kMuted);
    Write(ui, "Value", current, {1, 0.5f}, {-22, 0}, {44, 26}, "00", 18, TextAnchor::MiddleRight);
    GameObject* maximum = ui.Rect("Maximum", group, {1, 0.5f}, {-28, 0}, {56, 26});
    Write(ui, "Slash", maximum, {0, 0.5f}, {6, 0}, {12, 26}, "/", 18, TextAnchor::MiddleCenter, menukit::kMuted);
    Write(ui, "Value", maximum, {1, 0.5f}, {-20, 0}, {40, 26}, "00", 18, TextAnchor::MiddleLeft);
    return group;
}

GameObject* MissionPanel(MenuBuilder& ui, const std::string& name, GameObject* root, float height) {
    // The centre is worked out from the height so that the top edge stays at -42, 6 below the
    // level panel's bottom edge at -36. A height of 92 puts the centre at -88, and the protect
    // panel's 140 puts it at -112 with the bottom at -182, still inside the 184-unit root.
    GameObject* panel = ui.Rect(name, root, {0.5f, 1}, {0, -42 - height / 2}, {260, height});
    Plate(ui, panel, kGlass);
    panel->SetActive(false);
    return panel;
}

// The offline HUD, by child position: 0 a placeholder, 1 level, 2 survival, 3 kill all,
// 4 rescue, 5 protect, 6 destroy, 7 survival counters. The offline setup shows the ones
// of the mission; a new level shows the first level's.
void BuildOfflineHud(MenuBuilder& ui, GameObject* canvas, G* match) {
    // The root spans 200 to 460 from the left edge of the screen, starting 8 to the right of the
    // mini map's frame, which ends at 192.
    GameObject* root = ui.Rect("OfflineUI", canvas, {0, 1}, {330, -110}, {260, 184});
    match->offlineUI = root;
    // It has no size and shows nothing, but it occupies position 0. Removing it would move the
    // panels after it down by one and break lookups by child position.
    ui.Rect("Placeholder", root, {0.5f, 0.5f}, {0, 0}, {0, 0});

    GameObject* level = ui.Rect("LevelPanel", root, {0.5f, 1}, {0, -18}, {260, 36});
    Plate(ui, level, kGlass);
    GameObject* number = ui.Rect("Number", level, {1, 0.5f}, {-40, 0}, {60, 36});
    Write(ui, "LevelText", number, {0.5f, 0.5f}, {0, 0}, {60, 36}, "1", 24, TextAnchor::MiddleCenter, menukit::kAccent);
    Write(ui, "Caption", level, {0, 0.5f}, {70, 0}, {120, 36}, "LEVEL", 20, TextAnchor::MiddleLeft);

    // Takes up exactly the same place as the level panel, so at most one of the two should be
    // visible at a time. It starts hidden, while the level panel starts shown.
    GameObject* survival = ui.Rect("SurvivalPanel", root, {0.5f, 1}, {0, -18}, {260, 36});
    Plate(ui, survival, kGlass);
    Write(ui, "Caption", survival, {0.5f, 0.5f}, {0, 0}, {240, 36}, "SURVIVAL", 20, TextAnchor::MiddleCenter,
          menukit::kAccent);
    survival->SetActive(false);

    auto title = [&](GameObject* panel, const char* text) {
        Write(ui, "Title", panel, {0.5f, 1}, {0, -14}, {240, 22}, text, 14, TextAnchor::MiddleCenter, menukit::kMuted);
    };
    // MissionPanel returns its panel hidden, and this one is switched back on at the end of its
    // block, so the fresh HUD shows the level panel together with the kill-all mission.
    GameObject* killAll = MissionPanel(ui, "KillAllPanel", root, 92);
    title(killAll, "KILL ALL ENEMIES");
    Counter(ui, "Bosses", killAll, -42, "BOSSES");
    Counter(ui, "Zombies", killAll, -70, "ZOMBIES");
    killAll->SetActive(true);

    GameObject* rescue = MissionPanel(ui, "RescuePanel", root, 92);
    title(rescue, "RESCUE THE CAPTIVES");
    Counter(ui, "Captives", rescue, -42, "RESCUED");
    // The hint is child 2 of the panel, after the title and the counter, and is hidden separately
    // so that the panel can be open without it.
    GameObject* hint = ui.Rect("Hint", rescue, {0.5f, 1}, {0, -72}, {240, 24});
    Write(ui, "Text", hint, {0.5f, 0.5f}, {0, 0}, {240, 24}, "CAPTIVE FREED!", 15, TextAnchor::MiddleCenter, kHealth);
    hint->SetActive(false);

    GameObject* protect = MissionPanel(ui, "ProtectPanel", root, 140);
    for (int i = 0; i < 3; ++i) {
        // The rows are 16 high and 18 apart, centred at -34, -52 and -70. The last one ends at
        // -78, just above the bosses counter, which begins at -81.
        GameObject* display = ui.Rect("Object" + std::to_string(i + 1), protect, {0.5f, 1},
                                      {0, -34 - 18.0f * static_cast<float>(i)}, {236, 16});
        Icon(ui, "Icon", display, {0, 0.5f}, {8, 0}, 12, SpriteShape::Circle, kHealth);
        Write(ui, "Label", display, {0, 0.5f}, {44, 0}, {56, 16}, "OBJ " + std::to_string(i + 1), 11,
              TextAnchor::MiddleLeft, menukit::kMuted);
        // The returned fill is not kept, so it has to be reached through the tree: the bar is
        // child 2 of the display, after the icon and the label, and the fill is the bar's child 0.
        Bar(ui, "Health", display, {40, 0}, 0.12f, kHealth, "");
    }
    // Children 0..2 are the displays; the title, bosses and zombies come after them.
    title(protect, "PROTECT THE OBJECTS");
    // The counters sit lower here than in the other panels because the three object rows come
    // first. Zombies ends at -133, inside the panel's height of 140.
    Counter(ui, "Bosses", protect, -94, "BOSSES");
    Counter(ui, "Zombies", protect, -120, "ZOMBIES");

    GameObject* destroy = MissionPanel(ui, "DestroyPanel", root, 64);
    title(destroy, "DESTROY THE PORTALS");
    Counter(ui, "Portals", destroy, -42, "PORTALS");

    // Has the same counters at the same places as the kill-all panel, but is a panel of its own,
    // at child position 7, so the two can be shown independently.
    GameObject* counters = MissionPanel(ui, "SurvivalCounters", root, 92);
    title(counters, "HOLD OUT");
    Counter(ui, "Bosses", counters, -42, "BOSSES");
    Counter(ui, "Zombies", counters, -70, "ZOMBIES");
}

void BuildScores(MenuBuilder& ui, GameObject* canvas, G* match) {
    GameObject* clock = ui.Rect("Clock", canvas, {0.5f, 1}, {0, -32}, {120, 44});
    Plate(ui, clock, kGlass);
    match->timeGameplayText = Write(ui, "TimeGameplayText", clock, {0.5f, 0.5f}, {0, 0}, {120, 44}, "00:00", 28);

    // Shares its centre with the clock and leaves room for it: the clock reaches 60 to either
    // side, the score plates run from 64 to 136 and the rosters begin at 147.
    GameObject* scores = ui.Rect("TeamScores", canvas, {0.5f, 1}, {0, -32}, {600, 44});
    struct Side {
        const char* score;
        const char* roster;
        float x;
        Color color;
        // Pointers to members let one loop fill the fields of both teams. The x of -1 or 1 mirrors
        // the layout, so a score plate lands at -100 or 100 and a roster at -232 or 232.
        Ref<Text> G::*text;
        Ref<GameObject> G::*list;
    };
    const Side sides[] = {{"Team1Kill", "ListTeam1UI", -1, kTeam1, &G::team1KillText, &G::listTeam1UI},
                          {"Team2Kill", "ListTeam2UI", 1, kTeam2, &G::team2KillText, &G::listTeam2UI}};
    for (const Side& s : sides) {
        GameObject* plate = ui.Rect(s.score, scores, {0.5f, 0.5f}, {s.x * 100, 0}, {72, 44});
        // Darkens the team colour to 55 percent so that the score stays readable on it; team 1's
        // blue of 1.0 becomes 0.55.
        Plate(ui, plate, {s.color.r * 0.55f, s.color.g * 0.55f, s.color.b * 0.55f, 0.85f});
        match->*s.text = Write(ui, std::string(s.score) + "Text", plate, {0.5f, 0.5f}, {0, 0}, {72, 44}, "00", 28);
        GameObject* roster = ui.Rect(s.roster, scores, {0.5f, 0.5f}, {s.x * 232, 0}, {170, 34});
        for (int i = 0; i < 5; ++i) {
            // Team 1 fills towards the middle from the left, team 2 from the middle outwards.
            const float x = -68.0f + 34.0f * static_cast<float>(i);
            GameObject* slot = ui.Rect("Slot" + std::to_string(i), roster, {0.5f, 0.5f}, {x, 0}, {28, 28});
            Plate(ui, slot, kGlass);
            // The coloured figure is child 0 of its slot and starts hidden, so an empty slot shows
            // as a plain glass square and filling it is a matter of activating this child.
            GameObject* filled = ui.Inset("Filled", slot, 3);
            Plate(ui, filled, s.color);
            Icon(ui, "Head", filled, {0.5f, 0.5f}, {0, 4}, 9, SpriteShape::Circle, {1, 1, 1, 0.9f});
            Icon(ui, "Body", filled, {0.5f, 0}, {0, 5}, 14, SpriteShape::RoundedRect, {1, 1, 1, 0.9f});
            filled->SetActive(false);
        }
        match->*s.list = roster;
    }
    // Visibility is decided here once, from the mode at build time; a later change of modeGame
    // does not update it. The clock stays on in the modes other than Battle Royale, where the
    // group with the zone countdown takes its place at the top.
    scores->SetActive(match->modeGame == G::ModeGame::Deathmatch);
    clock->SetActive(match->modeGame != G::ModeGame::BattleRoyale);
}

GameObject* Badge(MenuBuilder& ui, const std::string& name, GameObject* parent, float x, const char* caption,
                  SpriteShape icon, Ref<Text>& value) {
    // The badges are 150 wide at -81 and 81, so they keep 12 units between them and fit the
    // group's width of 316. The number is handed back through the value reference, which lets one
    // function fill either aliveText or killedText.
    GameObject* badge = ui.Rect(name, parent, {0.5f, 1}, {x, -22}, {150, 44});
    Plate(ui, badge, kGlass);
    Icon(ui, "Icon", badge, {0, 0.5f}, {20, 0}, 20, icon, menukit::kAccent);
    Write(ui, "Caption", badge, {0, 0.5f}, {62, 0}, {56, 44}, caption, 14, TextAnchor::MiddleLeft, menukit::kMuted);
    value = Write(ui, name + "Text", badge, {1, 0.5f}, {-28, 0}, {48, 44}, "0", 26, TextAnchor::MiddleRight);
    return badge;
}

void BuildBattleRoyaleGroup(MenuBuilder& ui, GameObject* canvas, G* match) {
    GameObject* group = ui.Rect("GroupUIBattleRoyale", canvas, {0.5f, 1}, {0, -52}, {316, 86});
    match->groupUIBattleRoyale = group;
    Badge(ui, "Alive", group, -81, "ALIVE", SpriteShape::Circle, match->aliveText);
    Badge(ui, "Killed", group, 81, "KILLS", SpriteShape::Crosshair, match->killedText);
    GameObject* zone = ui.Rect("Zone", group, {0.5f, 0}, {0, 16}, {232, 30});
    Plate(ui, zone, kGlass);
    // The zone's icon, countdown and damage label are stored separately so that the match can
    // change them one by one. The "01:00" and "25 HP" are starting texts.
    match->iconForceFieldDamage = Icon(ui, "IconForceFieldDamage", zone, {0, 0.5f}, {20, 0}, 18, SpriteShape::Ring, kZone);
    match->timeCountdownForceFieldText =
        Write(ui, "TimeCountdownForceFieldText", zone, {0.5f, 0.5f}, {-20, 0}, {80, 30}, "01:00", 18);
    match->damageForceFieldText = Write(ui, "DamageForceFieldText", zone, {1, 0.5f}, {-40, 0}, {70, 30}, "25 HP", 16,
                                        TextAnchor::MiddleRight, kTeam2);
    group->SetActive(match->modeGame == G::ModeGame::BattleRoyale);
}

void BuildMiniMap(MenuBuilder& ui, GameObject* canvas, G* match) {
    GameObject* frame = ui.Rect("MiniMap", canvas, {0, 1}, {104, -104}, {176, 176});
    Plate(ui, frame, kGlass);
    GameObject* view = ui.Inset("MiniMapImage", frame, 6);
    auto* image = view->AddComponent<RawImage>();
    image->raycastTarget = false;
    // The match owns the texture through a shared pointer, while the image is given just its id.
    // The image therefore does not keep the texture alive, and replacing miniMapTexture means
    // setting the image's texture again.
    match->miniMapTexture = std::make_shared<RenderTexture>(256, 256);
    image->texture = match->miniMapTexture->id();
    // The marker is fixed at the centre of the frame and is created after the map image, so that
    // it draws over it.
    Icon(ui, "Player", frame, {0.5f, 0.5f}, {0, 0}, 16, SpriteShape::Triangle, menukit::kAccent);
    Plate(ui, ui.Inset("Rim", frame, 0), {1, 1, 1, 0.25f}, SpriteShape::Ring);
}

void BuildCorner(MenuBuilder& ui, GameObject* canvas, G* match) {
    Button* pause = ui.MakeButton("SettingButton", canvas, {1, 1}, {-42, -36}, {60, 52}, kGlass, match,
                                  &G::PanelSetting);
    Icon(ui, "Icon", &pause->gameObject(), {0.5f, 0.5f}, {0, 0}, 24, SpriteShape::Pause, menukit::kText);
    Text* ping =
        Write(ui, "PingText", canvas, {1, 1}, {-140, -24}, {120, 20}, "PING: 0", 13, TextAnchor::MiddleRight, kHealth);
    ping->gameObject().AddComponent<ShowPing>();
    Text* fps = Write(ui, "FpsText", canvas, {1, 1}, {-140, -46}, {120, 20}, "FPS: 0", 13, TextAnchor::MiddleRight,
                      {1, 1, 1, 0.8f});
    fps->gameObject().AddComponent<ShowFPS>()->fpsText = fps;
    GameObject* feed = ui.Rect("ListNotificationKill", canvas, {1, 1}, {-176, -84}, {320, 170});
    // With the pivot on the top edge, the offset of -84 places the top of the feed and the list
    // extends down to -254. A centred pivot would put its top at 1, over the pause button and the
    // ping and FPS texts.
    feed->GetComponent<RectTransform>()->pivot = {0.5f, 1};
    match->listNotificationKill = feed;
}

void BuildSearch(MenuBuilder& ui, GameObject* canvas, G* match) {
    GameObject* status = ui.Rect("StatusNetwork", canvas, {0.5f, 0.5f}, {0, 170}, {560, 52});
    Plate(ui, status, kGlass);
    match->statusNetworkText =
        Write(ui, "StatusNetworkText", status, {0.5f, 0.5f}, {0, 0}, {540, 52}, "CONNECTING . . .", 22);
    GameObject* searching = ui.Rect("TimeSearchingForPlayer", canvas, {0.5f, 0.5f}, {0, 115}, {160, 48});
    Plate(ui, searching, kGlass);
    match->timeSearchingForPlayer = searching;
    match->timeSearchingText =
        Write(ui, "TimeSearchingText", searching, {0.5f, 0.5f}, {0, 0}, {160, 48}, "00:00", 26, TextAnchor::MiddleCenter,
              menukit::kAccent);
    // Offline there is no connection or search to report, so both plates are hidden and the
    // component that refreshes the status is not added. The text fields are set either way, so
    // code that writes to them still finds a label.
    if (match->statusNetwork == G::StatusNetwork::Offline) {
        status->SetActive(false);
        searching->SetActive(false);
    } else {
        status->AddComponent<ShowStatusNetwork>()->statusNetworkText = match->statusNetworkText;
    }
}

// A captioned button whose click runs `handler` on `owner`.
template <class Owner, class Handler>
Button* Press(MenuBuilder& ui, const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size,
              const std::string& caption, Color color, Owner* owner, Handler handler) {
    // The click goes to the given owner, which need not be the match: RESUME passes the panel's
    // own UIPanel, EXIT the GameManager. The label takes no touches, so a tap on the caption
    // reaches the button.
    Button* button = ui.MakeButton(name, parent, at, offset, size, color, owner, handler);
    ui.Label("Label", &button->gameObject(), caption, 24)->raycastTarget = false;
    return button;
}

// The pause panel: the menu's settings body with resume and exit below it.
GameObject* BuildSettingPanel(MenuBuilder& ui, GameObject* canvas, G* match, ResolutionScaler* scaler) {
    GameObject* panel = ui.Rect("PanelSetting", canvas, {0.5f, 0.5f}, {0, 0}, {1240, 600});
    panel->transform().SetLocalScale({0.88f, 0.88f, 1}); // fits a 4:3 and a 21:9 screen too
    // Painted directly rather than as a Plate, so the panel takes touches itself and a tap between
    // its buttons does not reach the match controls behind it.
    ui.Paint(panel, kPanel);
    auto* shell = panel->AddComponent<UIPanel>();
    Write(ui, "Title", panel, {0.5f, 1}, {0, -35}, {1200, 60}, "PAUSED", 32);
    // The body ends 450 below the panel's top edge, and the two buttons begin at 510, which leaves
    // 60 units between them.
    GameObject* body = ui.Rect("Body", panel, {0.5f, 1}, {0, -230}, {1200, 440});
    // The control editor is given the canvas and not the panel, so it is not bound to the panel's
    // 0.88 scale. It is built after the panel has joined the canvas.
    BuildSettingsBody(ui, body, BuildControlEditor(ui, canvas), scaler);
    Press(ui, "CloseButton", panel, {0.5f, 0}, {-130, 55}, {220, 70}, "RESUME", menukit::kPlay, shell,
          &UIPanel::ClosePanel);
    Press(ui, "ExitButton", panel, {0.5f, 0}, {130, 55}, {220, 70}, "EXIT", menukit::kDanger, match,
          &G::ExitGame);
    panel->SetActive(false);
    return panel;
}

// Built inactive and shown only by the controller, so that its Awake makes it
// EndGamePanel::Instance then.
GameObject* BuildResultPanel(MenuBuilder& ui, GameObject* canvas, const char* name, bool survival, G* match) {
    GameObject* panel = ui.Rect(name, canvas, {0.5f, 0.5f}, {0, 0}, {640, 470});
    ui.Paint(panel, kPanel);
    GameObject* box = panel;
    panel->AddComponent<UIPanel>();
    auto* result = panel->AddComponent<EndGamePanel>();
    result->statusEndGameText = Write(ui, "StatusEndGameText", box, {0.5f, 1}, {0, -56}, {600, 70}, "", 48,
                                      TextAnchor::MiddleCenter, menukit::kAccent);
    result->moneyText = Write(ui, "MoneyText", box, {0.5f, 1}, {0, -130}, {600, 44}, "", 28);
    result->eloText = Write(ui, "EloText", box, {0.5f, 1}, {0, -176}, {600, 44}, "", 28, TextAnchor::MiddleCenter,
                            menukit::kGemBlue);
    // In the other three result panels timeText, zombieText and bossText are not assigned here, so
    // code that fills in a result must check them before writing.
    if (survival) {
        result->timeText = Write(ui, "TimeText", box, {0.5f, 1}, {0, -224}, {600, 40}, "", 24);
        result->zombieText = Write(ui, "ZombieText", box, {0.5f, 1}, {-120, -270}, {220, 40}, "", 24);
        result->bossText = Write(ui, "BossText", box, {0.5f, 1}, {120, -270}, {220, 40}, "", 24);
    }
    // The two buttons are 270 wide at -150 and 150, so 30 units separate the advert button from
    // EXIT.
    Button* triple = ui.MakeButton("TripleMoneyButton", box, {0.5f, 0}, {-150, 70}, {270, 80}, menukit::kPlay, match,
                                   &G::OnClickWatchAdToWatchAdsX3Money);
    triple->gameObject().AddComponent<CheckButtonAd>(); // on while a video is ready and the reward not taken
    Write(ui, "Caption", &triple->gameObject(), {0.5f, 1}, {0, -16}, {260, 24}, "WATCH AD  x3", 16);
    result->extraMoneyText =
        Write(ui, "ExtraMoneyText", &triple->gameObject(), {0.5f, 0}, {0, 26}, {260, 40}, "", 28);
    Press(ui, "ExitButton", box, {0.5f, 0}, {150, 70}, {270, 80}, "EXIT", menukit::kPlate, match,
          &G::ExitGame);
    panel->SetActive(false);
    return panel;
}

// --- Templates -------------------------------------------------------------------------------

void RegisterBanner(Engine& engine, const char* name, const char* caption, Color color, SpriteShape icon) {
    // The function runs when the template is built, long after this call has returned. It
    // therefore copies the colour and the icon and creates its own MenuBuilder. The caption is
    // kept as a bare pointer, which holds because the callers pass string literals; a temporary
    // string would leave it dangling.
    engine.RegisterTemplate(name, [&engine, caption, color, icon](GameObject& root) {
        MenuBuilder ui(engine);
        auto* rt = root.AddComponent<RectTransform>();
        // Anchors the banner at 66 percent of the parent's height, above the crosshair in the
        // middle, so it does not cover the aim.
        rt->anchorMin = rt->anchorMax = {0.5f, 0.66f};
        rt->sizeDelta = {300, 64};
        Plate(ui, &root, {0, 0, 0, 0.55f});
        Plate(ui, ui.Rect("Stripe", &root, {0.5f, 0}, {0, 2}, {300, 4}), color, SpriteShape::None);
        Icon(ui, "Icon", &root, {0, 0.5f}, {40, 0}, 34, icon, color);
        Write(ui, "Caption", &root, {0.5f, 0.5f}, {22, 0}, {220, 64}, caption, 34, TextAnchor::MiddleCenter, color);
    });
}

void RegisterFeedEntry(Engine& engine, const char* name, Color killerColor) {
    engine.RegisterTemplate(name, [&engine, killerColor](GameObject& root) {
        MenuBuilder ui(engine);
        auto* rt = root.AddComponent<RectTransform>();
        // Anchor and pivot both sit in the top right corner, so an entry starts at its parent's
        // corner and extends left and down. It is as wide as the feed, 320, and at 30 high five
        // entries fit into the feed's 170.
        rt->anchorMin = rt->anchorMax = {1, 1};
        rt->pivot = {1, 1};
        rt->sizeDelta = {320, 30};
        Plate(ui, &root, {0, 0, 0, 0.5f});
        auto* entry = root.AddComponent<NotificationKill>();
        // The killer's name is right-aligned and the victim's left-aligned, so both stay next to
        // the weapon icon however short they are. The names span 8 to 132 and 188 to 312, and the
        // icon 149 to 171.
        entry->namePlayerKillText =
            Write(ui, "Killer", &root, {0, 0.5f}, {70, 0}, {124, 30}, "", 14, TextAnchor::MiddleRight, killerColor);
        // A kill mark until the weapon's icon replaces it.
        entry->iconGun = Icon(ui, "Icon", &root, {0.5f, 0.5f}, {0, 0}, 22, SpriteShape::Crosshair, Color::White());
        entry->namePlayerToBeKilledText =
            Write(ui, "Victim", &root, {1, 0.5f}, {-70, 0}, {124, 30}, "", 14, TextAnchor::MiddleLeft);
    });
}

} // namespace

GameObject* BuildMatchHud(MenuBuilder& ui, G* match, ResolutionScaler* scaler) {
    GameObject* canvas = CreateScreenCanvas(ui.engine());
    match->canvas = canvas->GetComponent<Canvas>();
    match->canvas->sortingOrder = G::kHudSortingOrder;

    // Created first so that the rest of the HUD draws over the red tint. It starts with an alpha
    // of 0 and so is invisible.
    GameObject* blood = ui.Fill("BloodScreen", canvas);
    Plate(ui, blood, {1, 0, 0, 0}, SpriteShape::None); // no touches: a player under fire still steers and fires
    match->bloodScreen = blood->AddComponent<BloodScreen>();

    BuildMiniMap(ui, canvas, match);
    BuildScores(ui, canvas, match);
    BuildBattleRoyaleGroup(ui, canvas, match);
    BuildOfflineHud(ui, canvas, match);
    // The offline HUD is built for online matches too and then hidden, so match->offlineUI is set
    // in either case.
    if (match->statusNetwork == G::StatusNetwork::Online)
        match->offlineUI->SetActive(false);
    BuildCorner(ui, canvas, match);
    BuildBars(ui, canvas, match);
    BuildWeaponCards(ui, canvas, match);
    BuildControls(ui, canvas, match);
    BuildSearch(ui, canvas, match);

    // The pause and result panels come after the other sections so that they cover them when
    // opened. The four result panels are built whatever the mode is, and they start hidden.
    match->panelSetting = BuildSettingPanel(ui, canvas, match, scaler);
    match->endGameDeathmatch = BuildResultPanel(ui, canvas, "EndGameDeathmatch", false, match);
    match->endGameBattleRoyale = BuildResultPanel(ui, canvas, "EndGameBattleRoyale", false, match);
    match->endGameLevelMode = BuildResultPanel(ui, canvas, "EndGameLevelMode", false, match);
    match->endGameSurvivalMode = BuildResultPanel(ui, canvas, "EndGameSurvivalMode", true, match);
    return canvas;
}

GameObject* BuildSpawnSelection(MenuBuilder& ui, G* match) {
    GameObject* canvas = CreateScreenCanvas(ui.engine());
    canvas->SetName("CanvasSpawnPosition");
    match->canvasSpawnPosition = canvas->GetComponent<Canvas>();
    GameObject* select = ui.Fill("CanvasSelectSpawnPosition", canvas);
    // Painted so that it takes touches: a tap beside the map stops here instead of reaching
    // something behind it.
    ui.Paint(select, {0.03f, 0.05f, 0.09f, 0.92f}, SpriteShape::None);
    match->canvasSelectSpawnPosition = select;
    // Laid out round the HUD's search line and clock, which show over it until the
    // match starts and the spawn map is drawn above the HUD.
    Write(ui, "Title", select, {0.5f, 1}, {-50, -122}, {460, 40}, "CHOOSE WHERE TO LAND", 24);
    // The title spans -280 to 180 and the countdown 188 to 272, so they sit side by side with 8
    // units between them.
    GameObject* countdown = ui.Rect("Countdown", select, {0.5f, 1}, {230, -122}, {84, 44});
    Plate(ui, countdown, kGlassLight);
    match->timeCountdownText = Write(ui, "TimeCountdownText", countdown, {0.5f, 0.5f}, {0, 0}, {84, 44}, "15", 30,
                                     TextAnchor::MiddleCenter, menukit::kAccent);
    // Square, for the island's footprint that the spawn map draws into it.
    GameObject* map = ui.Rect("MapArea", select, {0.5f, 0.5f}, {0, -40}, {430, 430});
    Plate(ui, map, kGlass);
    // The offset is measured from the map's bottom edge, so -18 places the hint below the square,
    // where it does not cover the map.
    Write(ui, "Hint", map, {0.5f, 0}, {0, -18}, {540, 24}, "TAP A POINT ON THE MAP", 15, TextAnchor::MiddleCenter,
          menukit::kMuted);
    // Returns the map square and not the canvas, because that is where the spawn map is drawn; the
    // canvas and the selection screen can be reached through the match.
    return map;
}

// Must run before anything builds one of these templates by name. The names are the link between
// the two sides, so renaming one here means changing its users as well.
void RegisterMatchTemplates(Engine& engine) {
    RegisterBanner(engine, "KillNormalUI", "KILL", Color::White(), SpriteShape::Crosshair);
    RegisterBanner(engine, "KillHeadshotUI", "HEADSHOT", {1, 0.78f, 0.2f, 1}, SpriteShape::Crosshair);
    RegisterFeedEntry(engine, "NotificationTeam1UI", kTeam1);
    RegisterFeedEntry(engine, "NotificationTeam2UI", kTeam2);
    engine.RegisterTemplate("InformationPlayer", [](GameObject& root) {
        root.AddComponent<NetworkView>();
        root.AddComponent<InformationPlayer>();
    });
    // This must be the same string as the name registered just above, because the network side
    // finds the template by it.
    NetworkTemplates::Of(engine).informationPlayer = "InformationPlayer";
}

} // namespace bf
