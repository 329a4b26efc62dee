/*
 * Builds small canvases, steps a frame and reads back the batches and quads the UI hands to the
 * renderer. Batches stand for canvas layers, and the quads in a batch stand in drawing order, so
 * tests address both by index. Where drawing and pointer hits must agree, the same scene is also
 * asked through events.RaycastTop. The shape test leaves the UI aside and samples an atlas
 * directly.
 */
#include "UITestFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ShapeAtlas.h"

namespace bf::test {
namespace {

class DrawListTest : public UITest {
public:
    // Steps one frame so that edits made since the last call reach the list. The result is a
    // reference, not a copy: after changing the scene, call this again and take the quads afresh.
    const UIDrawList& Drawn() {
        engine.StepFrames(1);
        return ui.drawList();
    }
};

TEST_F(DrawListTest, BatchesAreWorldFirstThenScreenBySortingOrder) {
    GameObject* hud = MakeCanvas("HUD", 2);
    GameObject* spawnMap = MakeCanvas("SpawnMap", 10);
    GameObject* label = MakeCanvas("Label");
    label->GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    label->transform().SetPosition({0, 2, 5});
    MakeImage("A", hud, {0, 0}, {10, 10});
    MakeImage("B", spawnMap, {0, 0}, {10, 10});
    MakeImage("C", label, {0, 0}, {10, 10});

    const UIDrawList& list = Drawn();
    ASSERT_EQ(list.batches.size(), 3u);
    EXPECT_TRUE(list.batches[0].worldSpace);
    // Matrices are column-major: column 3 holds the translation, so [3][2] is its z, the 5 given
    // to SetPosition.
    EXPECT_FLOAT_EQ(list.batches[0].model[3][2], 5);
    EXPECT_EQ(list.batches[1].sortingOrder, 2);
    EXPECT_EQ(list.batches[2].sortingOrder, 10);

    // The scope view raises the HUD above the spawn map.
    hud->GetComponent<Canvas>()->sortingOrder = 20;
    // The world batch keeps index 0 and the spawn map's 10 now sorts before 20, so the HUD moves
    // from index 1 to index 2.
    EXPECT_EQ(Drawn().batches[2].sortingOrder, 20);
}

TEST_F(DrawListTest, ParentsDrawUnderChildrenAndSiblingsInOrder) {
    GameObject* canvas = MakeCanvas("HUD");
    Image* panel = MakeImage("Panel", canvas, {0, 0}, {300, 300});
    panel->color = Color::Red();
    MakeImage("Child", &panel->gameObject(), {10, 10}, {20, 20})->color = Color::Green();
    MakeImage("Sibling", canvas, {400, 0}, {20, 20})->color = Color::Blue();
    const auto& quads = Drawn().batches.at(0).quads;
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].color, Color::Red());
    EXPECT_EQ(quads[1].color, Color::Green());
    EXPECT_EQ(quads[1].min, Vector2(10, 10));
    EXPECT_EQ(quads[2].color, Color::Blue());
    EXPECT_EQ(quads[0].texture, 0u); // a plain colour
}

TEST_F(DrawListTest, CanvasGroupsFadeTheirSubtree) {
    GameObject* canvas = MakeCanvas("HUD");
    Image* panel = MakeImage("Panel", canvas, {0, 0}, {300, 300});
    panel->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = MakeRect("Inner", &panel->gameObject(), {0, 0}, {100, 100});
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    inner->AddComponent<Image>()->color = {1, 1, 1, 0.8f};
    const auto& quads = Drawn().batches.at(0).quads;
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.5f);
    // Group alphas multiply down the tree, along with the image's own: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_FLOAT_EQ(quads[1].color.a, 0.2f);

    // A hidden group draws nothing yet still catches pointers.
    panel->GetComponent<CanvasGroup>()->alpha = 0;
    EXPECT_TRUE(Drawn().batches.at(0).quads.empty());
    EXPECT_EQ(events.RaycastTop({50, 50}), inner);
}

TEST_F(DrawListTest, FilledImagesDrawTheirShareForBars) {
    GameObject* canvas = MakeCanvas("HUD");
    Image* hp = MakeImage("HP", canvas, {100, 100}, {200, 20});
    hp->type = Image::Type::Filled;
    // This fill grows from the left: 0.25 of 200 is 50, so the quad spans x 100 to 150.
    hp->fillAmount = 0.25f;
    Image* fuel = MakeImage("Fuel", canvas, {400, 100}, {20, 200});
    fuel->type = Image::Type::Filled;
    fuel->fillMethod = Image::FillMethod::Vertical;
    // Origin 1 hangs a vertical fill from the top: half of 200 leaves y 200 to 300. The sprite has
    // borders, yet a filled image stays one quad and is not sliced.
    fuel->fillOrigin = 1;
    fuel->fillAmount = 0.5f;
    fuel->sprite = Sprite::Shape(SpriteShape::RoundedRect);
    const auto& quads = Drawn().batches.at(0).quads;
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].min, Vector2(100, 100));
    EXPECT_EQ(quads[0].max, Vector2(150, 120));
    EXPECT_EQ(quads[1].min, Vector2(400, 200)); // the top half
    EXPECT_EQ(quads[1].max, Vector2(420, 300));
    const Sprite cell = ui.Resolve(fuel->sprite);
    // The texture is cut by the same share as the rect, so the picture is cropped and not
    // squeezed: v starts halfway up the cell.
    EXPECT_FLOAT_EQ(quads[1].uvMin.y, (cell.uvMin.y + cell.uvMax.y) / 2);
    EXPECT_FLOAT_EQ(quads[1].uvMax.y, cell.uvMax.y);
}

TEST_F(DrawListTest, SlicedRoundedRectKeepsItsCornersAtAnySize) {
    GameObject* canvas = MakeCanvas("Menu");
    Image* plate = MakeImage("Plate", canvas, {100, 100}, {300, 80});
    plate->sprite = Sprite::Shape(SpriteShape::RoundedRect);
    const Sprite cell = ui.Resolve(plate->sprite);
    const float border = cell.border.x;
    ASSERT_GT(border, 0);
    const auto& quads = Drawn().batches.at(0).quads;
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_EQ(quads[0].min, Vector2(100, 100));
    EXPECT_EQ(quads[0].max, Vector2(100 + border, 100 + border)); // a corner stays square
    // Quads run from the bottom-left corner to the top-right one, so index 8 ends at (100 + 300,
    // 100 + 80) and index 4 is the middle piece.
    EXPECT_EQ(quads[8].max, Vector2(400, 180));
    EXPECT_EQ(quads[4].texture, cell.texture);

    // Smaller than two borders: the borders shrink alike, the middle vanishes.
    plate->rectTransform()->sizeDelta = {border, 80};
    const auto& small = Drawn().batches.at(0).quads;
    // The width equals one border where two are needed, so each is halved: a border of 16 would
    // leave corners 8 wide.
    EXPECT_FLOAT_EQ(small.front().max.x - small.front().min.x, border / 2);
}

TEST_F(DrawListTest, ImagesAndRenderTargetsReachTheRenderer) {
    GameObject* canvas = MakeCanvas("HUD");
    auto* map = MakeRect("MiniMap", canvas, {0, 0}, {200, 200})->AddComponent<RawImage>();
    map->texture = kRenderTargetBit | 1;
    UIImage& icon = ui.CreateImage(64, 32, 4);
    Image* gun = MakeImage("Gun", canvas, {300, 0}, {10, 10});
    gun->sprite = Sprite::FromImage(icon);
    gun->SetNativeSize();
    const UIDrawList& list = Drawn();
    const auto& quads = list.batches.at(0).quads;
    EXPECT_EQ(quads.at(0).texture, kRenderTargetBit | 1);
    EXPECT_EQ(quads.at(1).texture, icon.id);
    EXPECT_EQ(quads.at(1).max - quads.at(1).min, Vector2(64, 32));
    // Every texture a quad names, other than colour and render targets, is listed.
    std::vector<uint32_t> ids;
    for (const UIImage* image : list.images)
        ids.push_back(image->id);
    EXPECT_NE(std::find(ids.begin(), ids.end(), icon.id), ids.end());
    // No text or shape is drawn in this scene, yet both atlases must be listed: the list is not
    // gathered from the quads alone.
    EXPECT_NE(std::find(ids.begin(), ids.end(), ui.glyphAtlas().image().id), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), ui.Resolve(Sprite::Shape(SpriteShape::Circle)).texture), ids.end());
}

TEST_F(DrawListTest, ShapesAreDrawnIntoTheAtlas) {
    ShapeAtlas atlas(7);
    const UIImage& image = atlas.image();
    // Samples one texel of a shape: uv runs from 0 to 1 inside the shape's own cell, mix places it
    // in the atlas, and the casts round down to a row and a column. Keep uv below 1, or the index
    // can step past the cell.
    auto coverage = [&](SpriteShape shape, Vector2 uv) {
        const Sprite s = atlas.Get(shape);
        const Vector2 p = glm::mix(s.uvMin, s.uvMax, uv) * Vector2(image.width, image.height);
        return image.pixels[static_cast<size_t>(p.y) * image.width + static_cast<size_t>(p.x)];
    };
    EXPECT_EQ(coverage(SpriteShape::Circle, {0.5f, 0.5f}), 255);
    // A corner point, about 0.68 from the middle, so outside a circle whose radius can be 0.5 at
    // most.
    EXPECT_EQ(coverage(SpriteShape::Circle, {0.02f, 0.02f}), 0);
    EXPECT_EQ(coverage(SpriteShape::Ring, {0.5f, 0.5f}), 0);
    EXPECT_EQ(coverage(SpriteShape::Ring, {0.5f, 0.95f}), 255);
    EXPECT_EQ(coverage(SpriteShape::Triangle, {0.5f, 0.6f}), 255);
    EXPECT_EQ(coverage(SpriteShape::Triangle, {0.1f, 0.9f}), 0);
}

TEST_F(DrawListTest, DisabledCanvasesDrawNothingAndOverridingOnesMakeTheirOwnLayer) {
    GameObject* hud = MakeCanvas("HUD", 1);
    MakeImage("A", hud, {0, 0}, {10, 10});
    GameObject* popup = MakeRect("Popup", hud, {0, 0}, {100, 100});
    auto* nested = popup->AddComponent<Canvas>();
    // Gives the nested canvas a batch of its own. C comes after the popup in the hierarchy but
    // still joins A in the HUD's batch.
    nested->overrideSorting = true;
    nested->sortingOrder = 30;
    MakeImage("B", popup, {0, 0}, {10, 10});
    MakeImage("C", hud, {20, 0}, {10, 10});
    const UIDrawList& list = Drawn();
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].quads.size(), 2u); // A and C
    EXPECT_EQ(list.batches[1].sortingOrder, 30);
    EXPECT_EQ(list.batches[1].quads.size(), 1u);
    // B lies over A: its layer sorts higher.
    EXPECT_EQ(events.RaycastTop({5, 5}), &popup->transform().GetChild(0)->gameObject());

    nested->SetEnabled(false);
    EXPECT_EQ(Drawn().batches.size(), 1u);
    hud->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_TRUE(Drawn().batches.empty());
}

} // namespace
} // namespace bf::test
