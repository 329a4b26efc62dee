/*
 * Builds the weapon and skin shop as trees of UI objects and fills the LoadoutPage and SkinPage
 * components that run it. A page builder adds its component first, then calls helpers for the
 * scrolling cards, the preview picture and, on the loadout page, the summaries and detail panel,
 * and stores the objects they make in that component. A card gets a WeaponInPage or SkinInPage
 * holding its id once its children exist. The numbers noted beside children are their sibling
 * indices, so the order of creation is part of the layout. Painted decorations turn raycastTarget
 * off, which lets clicks reach the button beneath them.
 */
#include "content/MenuShopPages.h"

#include <string>

#include "ads/CheckButtonAd.h"
#include "content/MenuBuilder.h"
#include "content/ItemLooks.h"
#include "menu/AdjustPositionItem.h"
#include "menu/LoadoutPage.h"
#include "menu/MainMenu.h"
#include "menu/SkinInPage.h"
#include "menu/SkinPage.h"
#include "menu/WeaponInPage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/WeaponCatalogue.h"

namespace bf {

using namespace menukit;

namespace {

// The card lists stop at this count, while PlacedIcon fills its tables up to kWeaponCount, so an
// id without a card can still have a placement.
constexpr int kCards = WeaponCatalogue::kSoldWeaponCount; // 0..20: weapon 21 is never sold

RectTransform* RectOf(GameObject* go) { return go->GetComponent<RectTransform>(); }

// Stretches a rect over its parent's height between `top` and `bottom` margins, keeping
// its horizontal anchor and width: pages are shorter on a phone's wide screen.
void StretchTall(GameObject* go, float top, float bottom) {
    // The two formulas rely on a centred pivot. With the anchors at 0 and 1, sizeDelta.y is
    // relative to the parent's height: margins of 142 and 0 give a rect 142 shorter than the
    // parent and moved down by 71, so its top lies 142 below the parent's top and its bottom on
    // the parent's bottom.
    RectTransform* rt = RectOf(go);
    rt->anchorMin.y = 0;
    rt->anchorMax.y = 1;
    rt->anchoredPosition.y = (bottom - top) / 2;
    rt->sizeDelta.y = -(top + bottom);
}

// An accent ring (hidden until selected): child 0 of summaries and cards.
GameObject* Ring(MenuBuilder& ui, GameObject* parent) {
    // The inlay covers all but a 4-unit rim of the accent fill, so two plain fills read as an
    // outline. Callers make the ring before any other child, which gives it index 0 and keeps it
    // beneath the rest of the card.
    GameObject* ring = ui.Fill("Selected", parent);
    ui.Paint(ring, kAccent)->raycastTarget = false;
    ui.Paint(ui.Inset("Inlay", ring, 4), kPlate)->raycastTarget = false;
    ring->SetActive(false);
    return ring;
}

// Long guns fill the box's width; pistols and the flashlight take less of it.
Vector2 IconSize(int id, Vector2 box) {
    // The height is half the width whatever box.y says, so the box should be at least half as tall
    // as it is wide. A box of {140, 70} gives 140 x 70 for id 0 and 86.8 x 43.4 for id 5.
    const bool small = (id >= 5 && id <= 9) || id >= 20;
    const float width = small ? box.x * 0.62f : box.x;
    return {width, width / 2};
}

// A weapon icon with the placement of every id, centred at `centre` (after `lift`).
Image* PlacedIcon(MenuBuilder& ui, GameObject* parent, GameObject* holder, Vector2 at, Vector2 centre,
                  Vector2 box, float lift) {
    GameObject* icon = ui.Rect("Icon", parent, at, centre, box);
    auto* image = icon->AddComponent<Image>();
    image->raycastTarget = false;
    image->preserveAspect = true;
    // The component goes on `holder`, not on the icon: BuildDetail reads it back from its stage
    // with GetComponent.
    auto* adjust = holder->AddComponent<AdjustPositionItem>();
    adjust->icon = RectOf(icon);
    // Entries are pushed in rising id order, so the index into both lists is the weapon id. The
    // position is the same for every id and only the size differs; a centre of {0, -4} is stored
    // with y = -4 - lift.
    for (int id = 0; id < WeaponCatalogue::kWeaponCount; ++id) {
        adjust->listPosition.push_back(centre - Vector2(0, lift));
        adjust->listSize.push_back(IconSize(id, box));
    }
    return image;
}

// A try button: a clear edge round the status plate (child 0) and its text (child 0/0),
// run by a CheckButtonAd.
Button* TryButton(MenuBuilder& ui, GameObject* parent, Vector2 offset, Vector2 size, CheckButtonAd::Type type,
                  int id, CheckButtonAd::TypeWeapon slot) {
    Button* button = ui.MakeButton("TryButton", parent, {0, 0.5f}, offset, size, Color(0, 0, 0, 0));
    GameObject* status = ui.Inset("Status", &button->gameObject(), 3);
    ui.Paint(status, kPlate)->raycastTarget = false;
    ui.Label("Text", status, "TRY", 17);
    // `id` is a weapon or a skin number depending on `type`, so the two must be passed as a pair.
    // Skin cards have no slot of their own and pass MainWeapon.
    auto* check = button->gameObject().AddComponent<CheckButtonAd>();
    check->type = type;
    check->id = id;
    check->typeWeapon = slot;
    return button;
}

// The returned object is the sized holder; the Text component sits on its "Text" child, so a
// caller that wants to change the words must go one level down.
GameObject* Heading(MenuBuilder& ui, GameObject* parent, const std::string& text, Vector2 at, Vector2 offset,
                    Vector2 size, int fontSize, TextAnchor anchor = TextAnchor::MiddleLeft, Color color = kText) {
    GameObject* go = ui.Rect("Label", parent, at, offset, size);
    ui.Label("Text", go, text, fontSize, anchor, color);
    return go;
}

// --- Weapon cards ----------------------------------------------------------------------------

constexpr Vector2 kCard{470, 112};
// Enters both a card's y and the list's height, so a new value here keeps the two in step.
constexpr float kCardGap = 8;

// Inserting a child before one of the four numbered ones shifts the indices after it. `slot`
// reaches nothing but the try button; the rest of the card is the same in the main and the sub
// list.
WeaponInPage* BuildWeaponCard(MenuBuilder& ui, GameObject* content, int id, int row, MainMenu* menu,
                              const ItemLooks& looks, CheckButtonAd::TypeWeapon slot) {
    // Measured from the content's top down to the card's centre: 8 + 56 = 64 for row 0 and 120
    // more for each further row, so row 1 sits at -184.
    const float y = -(kCardGap + kCard.y / 2 + static_cast<float>(row) * (kCard.y + kCardGap));
    Button* card = ui.MakeButton("Weapon" + std::to_string(id), content, {0.5f, 1}, {0, y}, kCard, kPlate);
    GameObject* go = &card->gameObject();
    Ring(ui, go); // 0

    GameObject* face = ui.Fill("Face", go); // 1
    GameObject* iconBox = ui.Rect("IconBox", face, {0, 0.5f}, {88, 6}, {150, 84});
    ui.Paint(iconBox, kGround)->raycastTarget = false;
    // The icon and name lists may be shorter than the weapon list. An id past the end of gunIcons
    // leaves the box empty, and one past gunNames gets a name made from the id, such as "WEAPON
    // 7".
    if (id < static_cast<int>(looks.gunIcons.size())) {
        GameObject* icon = ui.Rect("Icon", iconBox, {0.5f, 0.5f}, {0, 0}, IconSize(id, {140, 70}));
        auto* image = icon->AddComponent<Image>();
        image->sprite = looks.gunIcons[static_cast<size_t>(id)];
        image->preserveAspect = true;
        image->raycastTarget = false;
    }
    const std::string name = id < static_cast<int>(looks.gunNames.size()) ? looks.gunNames[static_cast<size_t>(id)]
                                                                            : "WEAPON " + std::to_string(id);
    Heading(ui, face, name, {0, 1}, {318, -24}, {290, 30}, 21);
    // A weapon without a category simply has no second line, so Face then has one child fewer.
    if (auto category = WeaponCatalogue::Category(id))
        Heading(ui, face, std::string(category->label), {0, 1}, {318, -50}, {290, 24}, 15, TextAnchor::MiddleLeft,
                kMuted);

    GameObject* level = ui.Rect("Level", go, {0, 1}, {50, -20}, {74, 26}); // 2, over the icon's corner
    GameObject* badge = ui.Fill("Badge", level);
    ui.Paint(badge, kPlate)->raycastTarget = false;
    ui.Paint(ui.Rect("Star", badge, {0, 0.5f}, {11, 0}, {10, 10}), kAccent, SpriteShape::Circle)->raycastTarget = false;
    GameObject* levelText = ui.Rect("Text", badge, {1, 0.5f}, {-30, 0}, {58, 26});
    ui.Label("Text", levelText, "", 16, TextAnchor::MiddleCenter, kAccent);

    GameObject* buttons = ui.Rect("Buttons", go, {0, 0}, {314, 30}, {300, 44}); // 3
    TryButton(ui, buttons, {45, 0}, {86, 44}, CheckButtonAd::Type::Weapon, id, slot);
    struct Price {
        const char* name;
        float x, width;
        bool gem;
    };
    // These follow the try button, which is child 0 of the row, in array order. The buy and
    // upgrade pairs share the same places, money from 94 to 224 and gems from 226 to 300, so just
    // one pair should be visible at a time.
    const Price prices[] = {{"BuyMoneyButton", 159, 130, false},
                            {"BuyGemButton", 263, 74, true},
                            {"UpgradeMoneyButton", 159, 130, false},
                            {"UpgradeGemButton", 263, 74, true}};
    for (const Price& p : prices)
        ui.PriceButton(p.name, buttons, {0, 0.5f}, {p.x, 0}, {p.width, 44}, p.gem, menu->unavailableColor);

    // idWeapon is assigned after AddComponent returns, so the component can't rely on it while it
    // is being added.
    auto* component = go->AddComponent<WeaponInPage>();
    component->idWeapon = id;
    return component;
}

// One slot's card list, a sub-page of its own.
GameObject* BuildCardList(MenuBuilder& ui, GameObject* page, const char* name, MainMenu* menu, const ItemLooks& looks,
                          CheckButtonAd::TypeWeapon slot, RefList<WeaponInPage>& cards) {
    GameObject* sub = ui.Rect(name, page, {0, 0}, {255, 0}, {490, 0});
    // The sub-page was made with height 0 and gets its real height here. The summaries reach 138
    // below the page's top (centre 100, half height 38), so a margin of 142 starts the list 4
    // below them.
    StretchTall(sub, 142, 0);
    // One gap above the first card, then a card and a gap per row: 21 cards need 8 + 21 * 120 =
    // 2528. The last card ends at 2520, which leaves the same gap under it.
    const float height = kCardGap + kCards * (kCard.y + kCardGap);
    GameObject* content = ui.ScrollList("List", sub, {0.5f, 0.5f}, {0, 0}, {490, 0}, height);
    // ScrollList returns the scrolled content; the rect to fit to the sub-page is its parent. The
    // content itself must keep the height computed above.
    content->transform().parent()->gameObject().GetComponent<RectTransform>()->Stretch();
    // The id doubles as the row, so the cards are added to the list in weapon id order.
    for (int id = 0; id < kCards; ++id)
        cards.Add(BuildWeaponCard(ui, content, id, id, menu, looks, slot));
    return sub;
}

// --- Detail panel ---------------------------------------------------------------------------

// One stat: its name, value and the three bars (level 0, now, level 10) drawn over a track
// at 0.45 of their 740-unit scale.
void BuildStat(MenuBuilder& ui, GameObject* panel, const char* name, const char* caption, float y,
               Ref<RectTransform>& min, Ref<RectTransform>& current, Ref<RectTransform>& max, Ref<Text>& text) {
    GameObject* row = ui.Rect(name, panel, {0.5f, 1}, {0, y}, {370, 60});
    Heading(ui, row, caption, {0, 1}, {90, -14}, {170, 26}, 18, TextAnchor::MiddleLeft, kMuted);
    GameObject* value = ui.Rect("Value", row, {1, 1}, {-60, -14}, {110, 26});
    text = ui.Label("Text", value, "", 20, TextAnchor::MiddleRight);
    GameObject* bars = ui.Rect("Bars", row, {0, 0}, {0, 20}, {LoadoutPage::kBarWidth, LoadoutPage::kBarHeight});
    RectTransform* rt = RectOf(bars);
    // With the pivot on the left edge, the x of 8 set next is where the track begins. With a
    // centred pivot, half of the track would lie to the left of that point.
    rt->pivot = {0, 0.5f};
    rt->anchoredPosition = {8, 20};
    // Scaling the track also scales the bars inside it, so their widths can stay in LoadoutPage's
    // units: a bar set to 370 covers about 177 units of the row.
    bars->transform().SetLocalScale({0.478f, 0.6f, 1});
    ui.Paint(bars, kGround)->raycastTarget = false;
    struct Bar {
        const char* name;
        Color color;
        Ref<RectTransform>& rect;
    };
    // Later layers are drawn over earlier ones, so the order runs from the longest to the shortest
    // value. Put "Max" last and it would lie over the other two.
    const Bar layers[] = {{"Max", Color(1, 1, 1, 0.16f), max},
                          {"Current", kAccent, current},
                          {"Min", Color(0.80f, 0.42f, 0.08f, 1), min}};
    for (const Bar& b : layers) {
        // Bars start with no width and, with their pivot on the left, grow to the right when a
        // width is set.
        GameObject* bar = ui.Rect(b.name, bars, {0, 0.5f}, {0, 0}, {0, LoadoutPage::kBarHeight});
        RectOf(bar)->pivot = {0, 0.5f};
        ui.Paint(bar, b.color, SpriteShape::None)->raycastTarget = false;
        // `rect` is a reference to the caller's field, so this assignment stores the bar in the
        // LoadoutPage although `b` is const.
        b.rect = RectOf(bar);
    }
}

// Makes the panel's objects and hands their references to `loadout`; the texts are empty and the
// bars have no width until values are written through those fields.
void BuildDetail(MenuBuilder& ui, GameObject* page, LoadoutPage* loadout) {
    GameObject* panel = ui.Rect("Detail", page, {1, 0.5f}, {-200, 0}, {390, 0});
    StretchTall(panel, 4, 4);
    ui.Paint(panel, kBar)->raycastTarget = false;
    GameObject* stage = ui.Rect("IconStage", panel, {0.5f, 1}, {0, -72}, {360, 128});
    ui.Paint(stage, kGround)->raycastTarget = false;
    // The stage serves as both parent and holder, which is why the next line finds the
    // AdjustPositionItem on it. The call must come first, as it is what adds that component.
    loadout->iconGun = PlacedIcon(ui, stage, stage, {0.5f, 0.5f}, {0, -4}, {256, 128}, LoadoutPage::kIconLift);
    loadout->adjustPositionItem = stage->GetComponent<AdjustPositionItem>();
    GameObject* level = ui.Rect("Level", stage, {1, 1}, {-50, -20}, {90, 30});
    ui.Paint(level, kPlate)->raycastTarget = false;
    loadout->levelText = ui.Label("Text", level, "", 18, TextAnchor::MiddleCenter, kAccent);
    // The rows are 60 high and 60 apart, so they stack without gaps. A fifth one would be centred
    // at -412.
    BuildStat(ui, panel, "Damage", "DAMAGE", -172, loadout->minValueDamageRect, loadout->currentValueDamageRect,
              loadout->maxValueDamageRect, loadout->currentValueDamageText);
    BuildStat(ui, panel, "FireRate", "FIRE RATE", -232, loadout->minValueFireRateRect,
              loadout->currentValueFireRateRect, loadout->maxValueFireRateRect, loadout->currentValueFireRateText);
    BuildStat(ui, panel, "Ammo", "MAGAZINE", -292, loadout->minValueAmmoRect, loadout->currentValueAmmoRect,
              loadout->maxValueAmmoRect, loadout->currentValueAmmoText);
    BuildStat(ui, panel, "MaxAmmo", "TOTAL AMMO", -352, loadout->minValueMaxAmmoRect,
              loadout->currentValueMaxAmmoRect, loadout->maxValueMaxAmmoRect, loadout->currentValueMaxAmmoText);
}

// --- Skin cards -----------------------------------------------------------------------------

constexpr Vector2 kSkinCard{272, 196};
constexpr float kSkinGap = 10;
constexpr int kSkinColumns = 3;

SkinInPage* BuildSkinCard(MenuBuilder& ui, GameObject* content, int id, MainMenu* menu, const ItemLooks& looks) {
    // Cards fill a row from left to right before starting the next. Id 4 gives column 1, row 1,
    // and so a centre at x = 10 + 136 + 282 = 428 and y = -(10 + 98 + 206) = -314.
    const int column = id % kSkinColumns, row = id / kSkinColumns;
    const float x = kSkinGap + kSkinCard.x / 2 + static_cast<float>(column) * (kSkinCard.x + kSkinGap);
    const float y = -(kSkinGap + kSkinCard.y / 2 + static_cast<float>(row) * (kSkinCard.y + kSkinGap));
    Button* card = ui.MakeButton("Skin" + std::to_string(id), content, {0, 1}, {x, y}, kSkinCard, kPlate);
    GameObject* go = &card->gameObject();
    Ring(ui, go); // 0

    GameObject* face = ui.Fill("Face", go); // 1
    // The dressed figure on the card's stage.
    GameObject* stage = ui.Rect("Stage", face, {0.5f, 1}, {0, -72}, {252, 96});
    ui.Paint(stage, kGround)->raycastTarget = false;
    // As on the weapon cards, ids past the end of the icon or name list get an empty stage or a
    // numbered name.
    if (id < static_cast<int>(looks.skinIcons.size())) {
        auto* portrait = ui.Rect("Portrait", stage, {0.5f, 0.5f}, {0, 0}, {72, 96})->AddComponent<Image>();
        portrait->sprite = looks.skinIcons[static_cast<size_t>(id)];
        portrait->preserveAspect = true;
        portrait->raycastTarget = false;
    }
    const std::string name = id < static_cast<int>(looks.skinNames.size()) ? looks.skinNames[static_cast<size_t>(id)]
                                                                             : "SKIN " + std::to_string(id);
    Heading(ui, face, name, {0, 1}, {88, -140}, {150, 26}, 19);

    // Shown counting from 1 while ids count from 0: skin 0 reads "#1".
    GameObject* number = ui.Rect("Number", go, {1, 1}, {-30, -140}, {50, 26}); // 2
    ui.Label("Text", number, "#" + std::to_string(id + 1), 16, TextAnchor::MiddleRight, kMuted);

    // The try, money and gem buttons fill the row's 256 units as 0 to 64, 70 to 182 and 186 to
    // 256, so widening one means moving its neighbours.
    GameObject* buttons = ui.Rect("Buttons", go, {0.5f, 0}, {0, 28}, {256, 44}); // 3
    TryButton(ui, buttons, {32, 0}, {64, 44}, CheckButtonAd::Type::Skin, id, CheckButtonAd::TypeWeapon::MainWeapon);
    ui.PriceButton("BuyMoneyButton", buttons, {0, 0.5f}, {126, 0}, {112, 44}, false, menu->unavailableColor,
                   "OWNED");
    ui.PriceButton("BuyGemButton", buttons, {0, 0.5f}, {221, 0}, {70, 44}, true, menu->unavailableColor, "OWNED");

    auto* component = go->AddComponent<SkinInPage>();
    component->idSkin = id;
    return component;
}

} // namespace

GameObject* BuildWeaponSummary(MenuBuilder& ui, GameObject* parent, const std::string& name, Vector2 at,
                               Vector2 offset, Vector2 size, const std::string& caption) {
    // The icon fills the left, the slot, level and ammunition stack at the right.
    constexpr float kRight = 104;
    Button* button = ui.MakeButton(name, parent, at, offset, size, kPlate);
    GameObject* go = &button->gameObject();
    Ring(ui, go); // 0
    // What remains beside the 104-unit text column and its margins. A 238 x 76 summary leaves 118
    // for the icon, which IconSize makes 59 high at most, within the box's 64.
    const float iconWidth = size.x - kRight - 16;
    // The button is both parent and holder, so the placement tables sit on the summary's root, the
    // object this function returns.
    PlacedIcon(ui, go, go, {0, 0.5f}, {8 + iconWidth / 2, 0}, {iconWidth, size.y - 12}, 0); // 1
    GameObject* level = ui.Rect("Level", go, {1, 1}, {-kRight / 2 - 12, -22}, {kRight, 28}); // 2
    GameObject* badge = ui.Fill("Badge", level);
    Heading(ui, badge, caption, {0, 0.5f}, {25, 0}, {50, 28}, 15, TextAnchor::MiddleLeft, kMuted);
    GameObject* levelText = ui.Rect("Text", badge, {1, 0.5f}, {-27, 0}, {54, 28});
    ui.Label("Text", levelText, "", 16, TextAnchor::MiddleRight, kAccent);
    GameObject* ammo = ui.Rect("Ammo", go, {1, 0}, {-kRight / 2 - 12, 22}, {kRight, 28}); // 3
    ui.Label("Text", ammo, "", 20, TextAnchor::MiddleRight);
    return go;
}

void BuildPreviewPicture(MenuBuilder& ui, GameObject* page, float x, float width, float top, uint32_t texture) {
    GameObject* frame = ui.Rect("Preview", page, {0.5f, 0.5f}, {x, 0}, {width, 0});
    StretchTall(frame, top, 4);
    ui.Paint(frame, kBar)->raycastTarget = false;
    GameObject* picture = ui.Inset("Picture", frame, 4);
    auto* raw = picture->AddComponent<RawImage>();
    raw->texture = texture;
    raw->raycastTarget = false;
    // White leaves the texture's own colours unchanged. Without a texture the picture takes the
    // frame's colour and disappears into it.
    raw->color = texture ? Color::White() : kBar;
}

void BuildLoadoutPage(MenuBuilder& ui, GameObject* page, MainMenu* menu, const ItemLooks& looks,
                      uint32_t previewTexture) {
    auto* loadout = page->AddComponent<LoadoutPage>();
    // The page must already have a direct child "Title" with a Text on it, since the result of
    // Find is used at once.
    loadout->titleText = page->transform().Find("Title")->gameObject().GetComponent<Text>();
    const Vector2 summary{238, 76};
    GameObject* main = BuildWeaponSummary(ui, page, "MainWeaponButton", {0, 1}, {132, -100}, summary, "MAIN");
    GameObject* sub = BuildWeaponSummary(ui, page, "SubWeaponButton", {0, 1}, {378, -100}, summary, "SUB");
    // BuildWeaponSummary leaves its button unbound, so the clicks that choose a slot are connected
    // here.
    main->GetComponent<Button>()->onClick.AddListener(loadout, &LoadoutPage::ButtonMainWeapon);
    sub->GetComponent<Button>()->onClick.AddListener(loadout, &LoadoutPage::ButtonSubWeapon);
    loadout->mainWeaponUI = main;
    loadout->subWeaponUI = sub;
    loadout->mainWeaponPage = BuildCardList(ui, page, "MainWeaponPage", menu, looks,
                                            CheckButtonAd::TypeWeapon::MainWeapon, loadout->listMainWeapon);
    loadout->subWeaponPage = BuildCardList(ui, page, "SubWeaponPage", menu, looks,
                                           CheckButtonAd::TypeWeapon::SubWeapon, loadout->listSubWeapon);
    // Both lists occupy the same rect, so only the main one starts active.
    loadout->subWeaponPage->SetActive(false);
    BuildPreviewPicture(ui, page, 60, 320, 4, previewTexture);
    BuildDetail(ui, page, loadout);
}

void BuildSkinPage(MenuBuilder& ui, GameObject* page, MainMenu* menu, const ItemLooks& looks,
                   uint32_t previewTexture) {
    auto* skins = page->AddComponent<SkinPage>();
    BuildPreviewPicture(ui, page, -430, 340, 60, previewTexture);
    // Division rounded up, so a partly filled last row still counts: 10 skins give (10 + 2) / 3 =
    // 4 rows, and 9 give 3.
    const int rows = (SkinPage::kSkinCount + kSkinColumns - 1) / kSkinColumns;
    const float height = kSkinGap + static_cast<float>(rows) * (kSkinCard.y + kSkinGap);
    const float width = kSkinGap + kSkinColumns * (kSkinCard.x + kSkinGap);
    // The width, 10 + 3 * 282 = 856, is also used to place the list: anchored at the page's right
    // edge and moved left by half of it, its right side meets that edge. Its height of 0 is
    // replaced by StretchTall on the next line.
    GameObject* content = ui.ScrollList("List", page, {1, 0.5f}, {-width / 2, 0}, {width, 0}, height);
    StretchTall(&content->transform().parent()->gameObject(), 4, 4);
    for (int id = 0; id < SkinPage::kSkinCount; ++id)
        skins->listSkin.Add(BuildSkinCard(ui, content, id, menu, looks));
}

} // namespace bf
