/*
 * Draws house ads as UI objects: one banner per ad id and a single full-screen poster, all under
 * one canvas root that is made on demand and outlives scene changes. Objects are built once with
 * placeholder looks, then refilled from the creative each time they are shown. Hiding deactivates
 * them for reuse, while removing a banner or clearing the overlay destroys them. The poster needs
 * ShowFullScreen first and SetCountdown after it, since the timer, close button and progress bar
 * are set by the latter.
 */
#include "platform/ads/HouseAdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace bf {

namespace {

constexpr Color kWhite{0.97f, 0.97f, 1.0f, 1};
constexpr Color kInk{0.08f, 0.08f, 0.12f, 1};
// Stays on the "Ad" badges; the accent bar, buttons and progress fill start with it and take the
// creative's accent when filled.
constexpr Color kBadge{1.0f, 0.80f, 0.10f, 1};
constexpr Color kShade{0, 0, 0, 0.55f};

// Sets a rect between two anchor points of its parent, placed by its pivot.
void Place(GameObject* go, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
    // The object must already have a RectTransform; Box adds one before it calls this.
    auto* rt = go->GetComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    // Where the two anchors coincide this is the size itself; where they differ it is added to the
    // span between them, so -8 means 8 units narrower than the parent and 0 fills it.
    rt->sizeDelta = size;
}

GameObject* Box(Engine& engine, const char* name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                Vector2 pivot, Vector2 position, Vector2 size) {
    GameObject* go = engine.CreateGameObject(name, &parent->transform());
    go->AddComponent<RectTransform>();
    Place(go, anchorMin, anchorMax, pivot, position, size);
    return go;
}

// Both anchors are the same point and the pivot is the middle, so position moves the box's centre
// away from that point.
GameObject* At(Engine& engine, const char* name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    return Box(engine, name, parent, anchor, anchor, {0.5f, 0.5f}, position, size);
}

Image* Paint(GameObject* go, Color color, Sprite sprite = Sprite::Shape(SpriteShape::RoundedRect), bool catches = false) {
    auto* image = go->AddComponent<Image>();
    image->color = color;
    image->sprite = sprite;
    // Off unless asked for, so decoration lets pointers through to the banner, poster background
    // or close button beneath it.
    image->raycastTarget = catches;
    return image;
}

Text* Write(GameObject* go, int size, TextAnchor alignment, Color color, FontStyle style = FontStyle::Bold) {
    auto* text = go->AddComponent<Text>();
    text->fontSize = size;
    text->fontStyle = style;
    text->alignment = alignment;
    text->color = color;
    text->resizeTextForBestFit = true; // long headlines shrink rather than vanish
    // Half the nominal size but at least 8: 64 may shrink to 32, while 14 stops at 8 instead of 7.
    text->resizeTextMinSize = std::max(8, size / 2);
    text->resizeTextMaxSize = size;
    return text;
}

} // namespace

HouseAdOverlay::HouseAdOverlay(Engine& engine) : engine_(engine) {}

HouseAdOverlay::~HouseAdOverlay() { Clear(); }

// Leaves the overlay usable: the next banner or poster builds a new root. The gradient image is
// kept, as it does not hang under the root.
void HouseAdOverlay::Clear() {
    if (GameObject* root = root_.Get())
        engine_.Destroy(root);
    // Destroy takes effect at the end of the frame, so the handles are dropped here; otherwise a
    // call later in this frame would build onto the dying root.
    root_ = nullptr;
    banners_.clear();
    poster_ = {};
    onClose_ = nullptr;
}

uint32_t HouseAdOverlay::Gradient() {
    UISystem* ui = engine_.Get<UISystem>();
    // An id of 0 means not made yet. Without a UISystem 0 is returned and nothing is cached, so a
    // later call tries again.
    if (gradient_ || !ui)
        return gradient_;
    constexpr int kHeight = 64;
    UIImage& image = ui->CreateImage(1, kHeight, 4);
    image.pixels.resize(kHeight * 4);
    for (int y = 0; y < kHeight; ++y) { // rows bottom to top
        const float t = static_cast<float>(y) / (kHeight - 1);
        // Brightness rises with the square of the height: row 0 gets 140, row 32 gets 170 and the
        // top row 255, so most of the darkening lies in the lower half.
        const auto v = static_cast<uint8_t>(std::lround(255 * (0.55f + 0.45f * t * t)));
        // Equal red, green and blue give a grey without a hue of its own; the colour comes from
        // the creative's background set on the image.
        std::fill_n(&image.pixels[y * 4], 3, v);
        image.pixels[y * 4 + 3] = 255;
    }
    image.version++;
    gradient_ = image.id;
    return gradient_;
}

GameObject* HouseAdOverlay::Root() {
    if (GameObject* root = root_.Get())
        return root;
    // Reached when there was no root or it has been destroyed. Banners and poster were its
    // children, so their handles are void and must be built anew.
    banners_.clear();
    poster_ = {};
    GameObject* root = engine_.CreateGameObject(kRootName);
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    // The game's own layout: 1280 × 720 scaled to the window, halfway between width and height.
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    engine_.DontDestroyOnLoad(root);
    root_ = root;
    return root;
}

// --- Banners -----------------------------------------------------------------------------

GameObject* HouseAdOverlay::BuildBanner(AdId id) {
    // An entry whose object has since been destroyed does not count: the banner is rebuilt and the
    // entry overwritten below.
    if (auto it = banners_.find(id); it != banners_.end() && it->second)
        return it->second.Get();
    Engine& e = engine_;
    // Fill finds the parts by child index: 0 accent bar, 1 picture, 2 badge, 3 headline, 4 body, 5
    // button, with the caption as the button's child 0. Adding or reordering parts here means
    // changing those indices too. The banner's own position and size are placeholders that Fill
    // replaces.
    GameObject* banner = Box(e, "Banner", Root(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {320, 50});
    Paint(banner, kWhite, Sprite{}, true); // a tap on a banner is the banner's, not the game's
    Paint(Box(e, "AccentBar", banner, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {6, 0}), kBadge, Sprite{});
    Paint(Box(e, "Picture", banner, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {40, 40}), kWhite, Sprite{})
        ->preserveAspect = true;
    // Fill leaves the badge where it is: it spans 10 to 40 units from the left, and the picture
    // and text positions there start clear of it.
    GameObject* badge = Box(e, "AdBadge", banner, {0, 1}, {0, 1}, {0, 1}, {10, -4}, {30, 18});
    Paint(badge, kBadge);
    Write(Box(e, "Label", badge, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), 14, TextAnchor::MiddleCenter, kInk)->text = "Ad";
    Write(Box(e, "Headline", banner, {0, 0.5f}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}), 26, TextAnchor::LowerLeft, kWhite);
    Write(Box(e, "Body", banner, {0, 0}, {1, 0.5f}, {0, 0.5f}, {0, 0}, {0, 0}), 18, TextAnchor::UpperLeft, kWhite,
          FontStyle::Normal);
    GameObject* cta = Box(e, "CallToAction", banner, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {160, 40});
    Paint(cta, kBadge);
    Write(Box(e, "Label", cta, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, 0}), 22, TextAnchor::MiddleCenter, kInk);
    // Stored after the parts are built, because Root() empties the map when it has to make a new
    // root.
    banners_[id] = banner;
    return banner;
}

void HouseAdOverlay::Fill(GameObject* banner, const AdCreative& creative, AdSize size, AdPosition position) {
    auto* root = Root()->GetComponent<RectTransform>();
    const Vector2 canvas = root->rect().size();
    // For the full-width kinds the width is used just to size the button; the banner's real width
    // comes from its anchors.
    const Vector2 wh = size.On(canvas);
    const bool fullWidth = size.kind != AdSize::Kind::Fixed;

    using A = AdPosition::Anchor;
    Vector2 anchor{0.5f, 1};
    Vector2 offset{0, 0};
    switch (position.anchor) {
    case A::Top: anchor = {0.5f, 1}; break;
    case A::Bottom: anchor = {0.5f, 0}; break;
    case A::TopLeft: anchor = {0, 1}; break;
    case A::TopRight: anchor = {1, 1}; break;
    case A::BottomLeft: anchor = {0, 0}; break;
    case A::BottomRight: anchor = {1, 0}; break;
    case A::Center: anchor = {0.5f, 0.5f}; break;
    // The offset counts downwards while the canvas's y grows upwards, hence the sign: {20, 30}
    // becomes {20, -30} from the top-left corner.
    case A::Custom: anchor = {0, 1}; offset = {position.offset.x, -position.offset.y}; break;
    }
    Vector2 min = anchor, max = anchor;
    // Stretches between the left and right edges and drops any sideways offset, while the vertical
    // anchor stays. Bottom, for example, becomes {0, 0} to {1, 0}.
    if (fullWidth) {
        min.x = 0;
        max.x = 1;
        offset.x = 0;
    }
    // The anchor doubles as the pivot, so the banner's own edge or corner meets the screen's and
    // the banner lies inside it.
    Place(banner, min, max, anchor, offset, {fullWidth ? 0 : wh.x, wh.y});

    const float h = wh.y;
    Transform& t = banner->transform();
    auto child = [&](int i) { return &t.GetChild(i)->gameObject(); };
    banner->GetComponent<Image>()->color = creative.background;
    banner->GetComponent<Image>()->sprite = Sprite{.texture = Gradient()};
    child(0)->GetComponent<Image>()->color = creative.accent;

    GameObject* picture = child(1);
    picture->SetActive(!creative.picture.empty());
    // Right of the "Ad" badge.
    Place(picture, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {44, 0}, {h - 8, h - 8});
    picture->GetComponent<Image>()->sprite = creative.picture;

    // The picture starts at 44 and is h - 8 wide, so text at h + 48 leaves a gap of 12: at h = 50
    // the picture ends at 86 and the text starts at 98. Without a picture the text starts 8 units
    // after the badge.
    const float textLeft = creative.picture.empty() ? 48 : h + 48;
    // 22 % of the width, kept within 90..200: a width of 320 gives 90, 728 about 160, and 1280
    // gives 200.
    const float ctaWidth = std::min(200.0f, std::max(90.0f, wh.x * 0.22f));
    // A 50-high banner has room for the headline alone; from 60 up a non-empty body gets the lower
    // 45 % and the headline the rest.
    const bool twoLines = h >= 60 && !creative.body.empty();
    auto* headline = child(3)->GetComponent<Text>();
    headline->text = creative.headline;
    headline->resizeTextMaxSize = static_cast<int>(h * (twoLines ? 0.36f : 0.42f));
    headline->alignment = twoLines ? TextAnchor::LowerLeft : TextAnchor::MiddleLeft;
    // The 24 taken off is the button's margin of 12 plus a gap of 12. On a 320-wide banner without
    // a picture the text runs from 48 to 206 and the button from 218 to 308.
    Place(child(3), {0, twoLines ? 0.45f : 0}, {1, 1}, {0, 0.5f}, {textLeft, 0}, {-(textLeft + ctaWidth + 24), 0});
    auto* body = child(4)->GetComponent<Text>();
    body->text = creative.body;
    body->resizeTextMaxSize = static_cast<int>(h * 0.24f);
    body->color = {1, 1, 1, 0.8f};
    child(4)->SetActive(twoLines);
    Place(child(4), {0, 0}, {1, 0.45f}, {0, 0.5f}, {textLeft, 0}, {-(textLeft + ctaWidth + 24), 0});

    GameObject* cta = child(5);
    Place(cta, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-12, 0}, {ctaWidth, h * 0.62f});
    cta->GetComponent<Image>()->color = creative.accent;
    auto* caption = cta->transform().GetChild(0)->gameObject().GetComponent<Text>();
    caption->text = creative.callToAction;
    caption->resizeTextMaxSize = static_cast<int>(h * 0.28f);
}

void HouseAdOverlay::ShowBanner(AdId id, const AdCreative& creative, AdSize size, AdPosition position) {
    GameObject* banner = BuildBanner(id);
    // Runs on every show, so showing the same id again takes up a new creative, size, position or
    // canvas size without building a second banner.
    Fill(banner, creative, size, position);
    banner->SetActive(true);
    if (GameObject* poster = poster_.object.Get())
        poster->transform().SetAsLastSibling(); // a full-screen ad stays over every banner
}

// The object stays in the map for ShowBanner to reuse; an unknown id or a destroyed object is
// ignored.
void HouseAdOverlay::HideBanner(AdId id) {
    if (auto it = banners_.find(id); it != banners_.end() && it->second)
        it->second->SetActive(false);
}

void HouseAdOverlay::RemoveBanner(AdId id) {
    auto it = banners_.find(id);
    if (it == banners_.end())
        return;
    if (GameObject* banner = it->second.Get()) {
        banner->SetActive(false); // gone from the screen now, from the hierarchy at the frame's end
        engine_.Destroy(banner);
    }
    // The entry goes even if its object was already destroyed, so the id starts afresh if it is
    // shown again.
    banners_.erase(it);
}

// --- The full-screen poster ----------------------------------------------------------------

void HouseAdOverlay::BuildPoster() {
    if (poster_.object)
        return;
    Engine& e = engine_;
    Poster& p = poster_;
    // Root() may reset poster_, so it has to run before the first field is stored. The reference p
    // stays valid, since it names the member itself.
    GameObject* screen = Box(e, "FullScreen", Root(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    p.object = screen;
    p.background = Paint(screen, kInk, Sprite{}, true); // takes every pointer meant for the game
    // A halo of two discs behind the picture.
    p.glow = Paint(At(e, "Glow", screen, {0.3f, 0.5f}, {0, 0}, {640, 640}), kWhite, Sprite::Shape(SpriteShape::Circle));
    // Later siblings draw over earlier ones: the larger glow lies at the back, then the halo, then
    // the picture.
    p.halo = Paint(At(e, "Halo", screen, {0.3f, 0.5f}, {0, 0}, {500, 500}), kWhite, Sprite::Shape(SpriteShape::Circle));
    p.picture = Paint(At(e, "Picture", screen, {0.3f, 0.5f}, {0, 0}, {470, 470}), kWhite, Sprite{});
    p.picture->preserveAspect = true;

    GameObject* info = At(e, "Info", screen, {0.74f, 0.5f}, {0, 10}, {520, 470});
    // The 470-high column is stacked from its top: advertiser 0 to 40, headline 44 to 214, body
    // 220 to 340. The button is anchored at the bottom and takes 380 to 470.
    p.advertiser = Write(Box(e, "Advertiser", info, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}), 26,
                         TextAnchor::UpperLeft, kWhite);
    p.headline = Write(Box(e, "Headline", info, {0, 1}, {1, 1}, {0.5f, 1}, {0, -44}, {0, 170}), 64,
                       TextAnchor::MiddleLeft, kWhite);
    p.body = Write(Box(e, "Body", info, {0, 1}, {1, 1}, {0.5f, 1}, {0, -220}, {0, 120}), 30,
                   TextAnchor::UpperLeft, {1, 1, 1, 0.85f}, FontStyle::Normal);
    GameObject* cta = Box(e, "CallToAction", info, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {330, 90});
    p.accentButton = Paint(cta, kBadge);
    p.callToAction = Write(Box(e, "Label", cta, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0}), 34,
                           TextAnchor::MiddleCenter, kInk);

    GameObject* badge = Box(e, "AdBadge", screen, {0, 1}, {0, 1}, {0, 1}, {36, -30}, {64, 38});
    Paint(badge, kBadge);
    Write(Box(e, "Label", badge, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), 24, TextAnchor::MiddleCenter, kInk)
        ->text = "Ad";

    GameObject* plate = Box(e, "Countdown", screen, {1, 1}, {1, 1}, {1, 1}, {-30, -30}, {72, 72});
    p.countdownPlate = plate;
    Paint(plate, kShade, Sprite::Shape(SpriteShape::Circle));
    p.countdown = Write(Box(e, "Label", plate, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-16, 0}), 30,
                        TextAnchor::MiddleCenter, kWhite);

    // Sits in the same corner as the countdown plate. SetCountdown shows one of the two at a time,
    // except for a rewarded video, where ShowFullScreen moves the plate aside.
    GameObject* close = Box(e, "CloseButton", screen, {1, 1}, {1, 1}, {1, 1}, {-30, -30}, {72, 72});
    p.closeButton = close;
    // Must catch pointers itself, as the full-screen background behind it catches them too.
    Paint(close, kShade, Sprite::Shape(SpriteShape::Circle), true);
    Paint(At(e, "Icon", close, {0.5f, 0.5f}, {0, 0}, {32, 32}), kWhite, Sprite::Shape(SpriteShape::Cross));
    // Added once, when the poster is built. It reads onClose_ at the click, so the same button
    // serves whichever ad is being shown.
    close->AddComponent<Button>()->onClick.AddListener([this] {
        if (onClose_)
            onClose_();
    });

    GameObject* bar = Box(e, "Progress", screen, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 10});
    p.progressBar = bar;
    Paint(bar, kShade, Sprite{});
    p.progress = Paint(Box(e, "Fill", bar, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), kBadge, Sprite{});
    // SetCountdown drives the bar through fillAmount, which needs the filled image type.
    p.progress->type = Image::Type::Filled;
}

// Sets everything that depends on the creative. The countdown text, close button and progress keep
// the previous ad's state until SetCountdown is called.
void HouseAdOverlay::ShowFullScreen(AdFormat format, const AdCreative& creative, std::function<void()> onClose) {
    BuildPoster();
    Poster& p = poster_;
    onClose_ = std::move(onClose);
    p.background->color = creative.background;
    p.background->sprite = Sprite{.texture = Gradient()};
    p.background->type = Image::Type::Simple;
    // Takes the accent's hue with a fixed low alpha, so the accent's own alpha has no effect on
    // the two discs.
    p.glow->color = {creative.accent.r, creative.accent.g, creative.accent.b, 0.12f};
    p.halo->color = {creative.accent.r, creative.accent.g, creative.accent.b, 0.18f};
    p.picture->sprite = creative.picture;
    p.picture->SetEnabled(!creative.picture.empty());
    p.advertiser->text = creative.advertiser;
    p.advertiser->color = creative.accent;
    p.headline->text = creative.headline;
    p.body->text = creative.body;
    p.callToAction->text = creative.callToAction;
    p.accentButton->color = creative.accent;
    p.progress->color = creative.accent;
    // A video's countdown is a wider plate left of its close button.
    const bool video = format == AdFormat::Rewarded;
    // The close button covers 30 to 102 units from the right edge, so a video's plate ending at
    // 116 leaves 14 between them. Other formats put the plate exactly where the button will
    // appear.
    Place(p.countdownPlate.Get(), {1, 1}, {1, 1}, {1, 1}, {video ? -116.0f : -30.0f, -30}, {video ? 300.0f : 72.0f, 72});
    p.countdownPlate->GetComponent<Image>()->sprite = Sprite::Shape(video ? SpriteShape::RoundedRect : SpriteShape::Circle);
    p.object->SetActive(true);
    p.object->transform().SetAsLastSibling(); // over the banners
}

void HouseAdOverlay::SetCountdown(AdFormat format, float remaining, float total, bool finished) {
    Poster& p = poster_;
    if (!p.object)
        return;
    // Rounds up, so the count reaches 0 when the time has really run out: 4.2 s left shows 5, 0.2
    // shows 1, and a negative rest shows 0.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, remaining)));
    const bool video = format == AdFormat::Rewarded;
    // A rewarded video can be closed at any time and keeps its plate to the end; other formats
    // swap the countdown for the close button once finished.
    p.closeButton->SetActive(finished || video);
    p.countdownPlate->SetActive(video || !finished);
    if (video)
        p.countdown->text = finished ? "Reward granted" : "Reward in " + std::to_string(seconds) + " s";
    else
        p.countdown->text = std::to_string(seconds);
    p.progressBar->SetActive(total > 0);
    // With 5 of 15 s remaining the bar is two thirds full; overrunning the time clamps it at full.
    // A total of 0 hides the bar and skips the division.
    p.progress->fillAmount = total > 0 ? std::clamp(1 - remaining / total, 0.0f, 1.0f) : 1;
}

void HouseAdOverlay::HideFullScreen() {
    // Dropped first, so a click that still reaches the button calls nothing. The poster is kept
    // for the next ad.
    onClose_ = nullptr;
    if (poster_.object)
        poster_.object->SetActive(false);
}

} // namespace bf
