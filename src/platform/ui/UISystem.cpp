/*
 * Keeps a registry of UI components by game object and walks it to produce the frame's draw list
 * and the rects that pointers can hit. Components attach and detach themselves in nodes_, and root
 * canvases are found through canvases_. Build visits each root's hierarchy, collecting quads in
 * batches and hits in hits_, then sorts both into drawing order. Layout runs the same walk without
 * quads, so Raycast can work on fresh rects before anything is drawn. The class also owns the
 * images, fonts and atlases that the quads refer to.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <numeric>

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace bf {

namespace {
// Starts at 1 because texture 0 in a quad means plain colour.
constexpr uint32_t kGlyphAtlasId = 1, kShapeAtlasId = 2;

// Cuts the quads from `first` on to `clip`, moving their texture coordinates with the
// edges; quads wholly outside are dropped.
void ClipQuads(std::vector<UIQuad>& quads, size_t first, const Rect& clip) {
    // Compacts in place: kept is the next slot to write and never passes i. Quads before first
    // belong to other graphics and stay as they are.
    size_t kept = first;
    for (size_t i = first; i < quads.size(); ++i) {
        UIQuad q = quads[i];
        const Rect cut = Rect{q.min, q.max}.Intersect(clip);
        if (cut.empty())
            continue;
        // Both sizes are taken before any edge moves, since the two updates below need the
        // original proportions. A quad from 0 to 10 with u from 0 to 1, cut at 2, gets a left u of
        // 0.2.
        const Vector2 size = q.max - q.min;
        const Vector2 uvSize = q.uvMax - q.uvMin;
        q.uvMin += (cut.min - q.min) / size * uvSize;
        q.uvMax -= (q.max - cut.max) / size * uvSize;
        q.min = cut.min;
        q.max = cut.max;
        quads[kept++] = q;
    }
    quads.resize(kept);
}
const char* const kDefaultFonts[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
} // namespace

UISystem::UISystem(Engine& engine)
    : engine_(engine), glyphs_(kGlyphAtlasId), shapes_(kShapeAtlasId) {
    fontPaths_[0] = kDefaultFonts[0];
    fontPaths_[1] = kDefaultFonts[1];
}

UISystem::~UISystem() = default;

// ---------------------------------------------------------------------------------------
// Drawing

const UIDrawList& UISystem::drawList() {
    // Builds at most once per frame count, on the first request.
    if (drawnFrame_ != engine_.time().frameCount)
        Build(true);
    return drawList_;
}

// Builds the list even if nobody asks for it; if it was already requested this frame, this does
// nothing.
void UISystem::OnRender() { drawList(); }

// ---------------------------------------------------------------------------------------
// Images

UIImage& UISystem::CreateImage(int width, int height, int channels) {
    // Each image has its own heap allocation, so the returned reference stays valid while images_
    // grows, until DestroyImage removes it.
    auto image = std::make_unique<UIImage>();
    image->id = nextImageId_++;
    image->width = std::max(1, width);
    image->height = std::max(1, height);
    // Anything but 1 becomes 4, the two layouts a UIImage may have.
    image->channels = channels == 1 ? 1 : 4;
    image->pixels.assign(static_cast<size_t>(image->width) * image->height * image->channels, 0);
    image->version = 1;
    images_.push_back(std::move(image));
    return *images_.back();
}

void UISystem::DestroyImage(uint32_t id) {
    std::erase_if(images_, [id](const auto& image) { return image->id == id; });
}

Sprite UISystem::Resolve(const Sprite& sprite) const {
    return sprite.shape == SpriteShape::None ? sprite : shapes_.Get(sprite.shape);
}

// Loads a font on first use. A font that fails to load is kept and not tried again until its path
// changes.
Font& UISystem::font(FontStyle style) {
    const int i = style == FontStyle::Bold ? 1 : 0;
    if (!fonts_[i]) {
        fonts_[i] = std::make_unique<Font>(glyphs_);
        fonts_[i]->Load(fontPaths_[i]);
    }
    return *fonts_[i];
}

void UISystem::SetFontPath(FontStyle style, std::string path) {
    const int i = style == FontStyle::Bold ? 1 : 0;
    fontPaths_[i] = std::move(path);
    // Dropping the font makes the next font() call load the new path. References from earlier
    // font() calls end here, so they must not be kept across a path change.
    if (fonts_[i] && fonts_[i]->path() != fontPaths_[i])
        fonts_[i].reset();
}

// ---------------------------------------------------------------------------------------
// Pointers

void UISystem::Layout() { Build(false); }

// hits_ is sorted back to front, so the search runs from the end and the first match is the
// topmost. The rects date from the last build, so a graphic destroyed or disabled since then is
// passed over.
GameObject* UISystem::Raycast(Vector2 point) const {
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
        Graphic* g = it->graphic.Get();
        if (g && g->isActiveAndEnabled() && it->rect.Contains(point))
            return &g->gameObject();
    }
    return nullptr;
}

const UISystem::Node* UISystem::NodeOf(const GameObject& go) const {
    auto it = nodes_.find(&go);
    return it == nodes_.end() ? nullptr : &it->second;
}

// Nodes are keyed by the object's address, so an emptied one is erased rather than left behind for
// an object that may be gone.
void UISystem::Prune(const GameObject& go) {
    if (auto it = nodes_.find(&go); it != nodes_.end() && it->second.empty())
        nodes_.erase(it);
}

template <class T>
void UISystem::Add(std::vector<T*> Node::*list, T& c) {
    auto& v = nodes_[&c.gameObject()].*list;
    // Attaching the same component twice leaves one entry, so it is not drawn or laid out twice.
    if (std::find(v.begin(), v.end(), &c) == v.end())
        v.push_back(&c);
}

template <class T>
void UISystem::Remove(std::vector<T*> Node::*list, T& c) {
    // Looks up with find, because indexing would create a node for an object that has none.
    if (auto it = nodes_.find(&c.gameObject()); it != nodes_.end())
        std::erase(it->second.*list, &c);
    Prune(c.gameObject());
}

void UISystem::Attach(RectTransform& rt) { nodes_[&rt.gameObject()].rect = &rt; }
void UISystem::Attach(Canvas& canvas) { nodes_[&canvas.gameObject()].canvas = &canvas; }
void UISystem::Attach(CanvasGroup& group) { Add(&Node::groups, group); }
void UISystem::Attach(Graphic& graphic) { Add(&Node::graphics, graphic); }
void UISystem::Attach(Selectable& selectable) { Add(&Node::selectables, selectable); }
void UISystem::Attach(RectMask2D& mask) { Add(&Node::masks, mask); }
void UISystem::Detach(CanvasGroup& group) { Remove(&Node::groups, group); }
void UISystem::Detach(RectMask2D& mask) { Remove(&Node::masks, mask); }
void UISystem::Detach(Graphic& graphic) { Remove(&Node::graphics, graphic); }
void UISystem::Detach(Selectable& selectable) { Remove(&Node::selectables, selectable); }

void UISystem::Detach(RectTransform& rt) {
    // Clears the slot only if it still holds this component; another may have been attached to the
    // object in the meantime.
    if (auto it = nodes_.find(&rt.gameObject()); it != nodes_.end() && it->second.rect == &rt)
        it->second.rect = nullptr;
    Prune(rt.gameObject());
}

void UISystem::Detach(Canvas& canvas) {
    if (auto it = nodes_.find(&canvas.gameObject()); it != nodes_.end() && it->second.canvas == &canvas)
        it->second.canvas = nullptr;
    Prune(canvas.gameObject());
}

std::vector<Selectable*> UISystem::Selectables() const {
    std::vector<Selectable*> out;
    for (const auto& [go, node] : nodes_)
        out.insert(out.end(), node.selectables.begin(), node.selectables.end());
    return out;
}

void UISystem::Register(Canvas& canvas) {
    // A canvas that is already registered keeps its place, which decides ties between equal
    // sorting orders.
    for (auto& c : canvases_)
        if (c.Get() == &canvas)
            return;
    canvases_.emplace_back(&canvas);
}

void UISystem::Unregister(Canvas& canvas) {
    // Also sweeps out references to canvases that have been destroyed.
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

// ---------------------------------------------------------------------------------------
// Building

int UISystem::NewBatch(bool worldSpace, int sortingOrder, const Matrix4& model) {
    // During the walk batchOrder_ has one entry per batch in use, so its size is the next free
    // index. batches_ itself never shrinks, which lets quad storage be reused. Growing it can move
    // the batches, so callers keep the index, not a reference.
    const size_t index = batchOrder_.size();
    if (batches_.size() <= index)
        batches_.emplace_back();
    UIBatch& b = batches_[index];
    b.worldSpace = worldSpace;
    b.sortingOrder = sortingOrder;
    b.model = model;
    b.quads.clear();
    batchOrder_.push_back(static_cast<int>(index));
    return static_cast<int>(index);
}

// With quads false only layout and hits are refreshed; the draw list and drawnFrame_ stay as they
// were, so a later drawList() call can still build the frame.
void UISystem::Build(bool quads) {
    if (quads) {
        glyphs_.BeginFrame();
        // Set before the walk, so a drawList() call made from inside it returns at once instead of
        // starting another build.
        drawnFrame_ = engine_.time().frameCount;
    }
    batchOrder_.clear();
    hits_.clear();
    sequence_ = 0;

    // Canvas code below may enable or disable canvases; walk a copy.
    const std::vector<Ref<Canvas>> canvases = canvases_;
    for (const Ref<Canvas>& ref : canvases) {
        Canvas* canvas = ref.Get();
        if (!canvas || !canvas->isActiveAndEnabled() || !canvas->isRootCanvas())
            continue;
        const bool world = canvas->renderMode == RenderMode::WorldSpace;
        // A world canvas keeps its quads in its own units and carries the matrix to place them; a
        // screen canvas needs none.
        const int batch = NewBatch(world, canvas->sortingOrder,
                                   world ? canvas->transform().localToWorldMatrix() : Matrix4(1.0f));
        // The walk starts with full alpha, raycasts and interaction allowed, and no clipping.
        Visit(canvas->gameObject(), NodeOf(canvas->gameObject()),
              Walk{batch, canvas->RootPlacement(), 1.0f, true, true, false, {}}, true, quads);
    }

    // Drawing order: world canvases first, then screen canvases by sorting order; equal
    // orders keep the order in which the canvases were enabled.
    const int n = static_cast<int>(batchOrder_.size());
    std::vector<int> sorted(n);
    std::iota(sorted.begin(), sorted.end(), 0);
    std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
        const UIBatch &x = batches_[a], &y = batches_[b];
        if (x.worldSpace != y.worldSpace)
            return x.worldSpace;
        return x.sortingOrder < y.sortingOrder;
    });
    // Turns the sorted list round, so that batchOrder_ gives the rank of a batch. If sorted is {2,
    // 0, 1}, batch 2 gets rank 0, batch 0 rank 1 and batch 1 rank 2.
    for (int rank = 0; rank < n; ++rank)
        batchOrder_[sorted[rank]] = rank;
    // Hits follow the rank of their batch, then the order of the walk, so they match what is drawn
    // on top. This must precede the swap below only in that both use the ranks of this build.
    std::stable_sort(hits_.begin(), hits_.end(), [&](const Hit& a, const Hit& b) {
        const int ra = batchOrder_[a.batch], rb = batchOrder_[b.batch];
        return ra != rb ? ra < rb : a.sequence < b.sequence;
    });

    if (!quads)
        return;
    // Swap rather than copy, so both sides keep their quad capacity from frame to frame.
    drawList_.batches.resize(n);
    // Comes after the sorting, which still reads batches_. The old lists that arrive there in
    // exchange are cleared by NewBatch before reuse.
    for (int rank = 0; rank < n; ++rank)
        std::swap(drawList_.batches[rank], batches_[sorted[rank]]);
    drawList_.images.clear();
    drawList_.images.push_back(&glyphs_.image());
    drawList_.images.push_back(&shapes_.image());
    for (const auto& image : images_)
        drawList_.images.push_back(image.get());
}

// Handles one object and then its children. The walk state is passed by value, so what a group,
// mask or nested canvas changes reaches its descendants but not its siblings. Groups come first,
// because the selectables and graphics below depend on their result.
void UISystem::Visit(GameObject& go, const Node* node, Walk walk, bool canvasRoot, bool quads) {
    if (node) {
        for (const CanvasGroup* group : node->groups) {
            // Alphas multiply down the tree, 0.5 inside 0.5 giving 0.25, unless the group ignores
            // its parents and starts afresh.
            walk.alpha = group->ignoreParentGroups ? group->alpha : walk.alpha * group->alpha;
            walk.blocksRaycasts = group->blocksRaycasts && (group->ignoreParentGroups || walk.blocksRaycasts);
            walk.interactable = group->interactable && (group->ignoreParentGroups || walk.interactable);
        }
        // The root is skipped here, since Build has already checked it and opened its batch. A
        // disabled nested canvas hides its whole subtree.
        if (const Canvas* nested = node->canvas; nested && !canvasRoot) {
            if (!nested->enabled())
                return;
            // Gives the subtree its own batch so it can be sorted apart from its parent. Inside a
            // world canvas the override has no effect, and the quads stay in the parent's batch.
            if (nested->overrideSorting && !batches_[walk.batch].worldSpace)
                walk.batch = NewBatch(false, nested->sortingOrder, Matrix4(1.0f));
        }
        // Tints and slider fills are settled before anything below is laid out or drawn.
        for (size_t i = 0; i < node->selectables.size(); ++i)
            node->selectables[i]->OnLayout(walk.interactable);

        const Rect rect = walk.place.canvasRect();
        const bool world = batches_[walk.batch].worldSpace;
        for (const RectMask2D* mask : node->masks)
            if (mask->enabled()) {
                // Nested masks can only narrow the clip. It is set before the graphics loop, so a
                // mask also clips graphics on its own object.
                walk.clip = walk.clipped ? walk.clip.Intersect(rect) : rect;
                walk.clipped = true;
            }
        const Rect hitRect = walk.clipped ? rect.Intersect(walk.clip) : rect;
        for (Graphic* graphic : node->graphics) {
            std::vector<UIQuad>& batchQuads = batches_[walk.batch].quads;
            // Marks where this graphic's quads begin, so that clipping leaves earlier ones alone.
            const size_t firstQuad = batchQuads.size();
            if (quads && walk.alpha > 0) {
                Color color = MultiplyColors(graphic->color, graphic->tint());
                color.a *= walk.alpha;
                // The scale goes in without its sign, with mirroring as separate flags. Pixel
                // snapping is on for screen canvases only, as world units are not pixels.
                const Graphic::Context ctx{*this,
                                           rect,
                                           glm::abs(walk.place.scale),
                                           walk.place.scale.x < 0,
                                           walk.place.scale.y < 0,
                                           !world,
                                           color,
                                           batchQuads};
                graphic->Populate(ctx);
                if (walk.clipped)
                    ClipQuads(batchQuads, firstQuad, walk.clip);
            }
            // Does not depend on quads or alpha, so Layout records hits too and a fully
            // transparent graphic still catches pointers. World canvases record none, nor do
            // graphics clipped away entirely.
            if (graphic->raycastTarget && walk.blocksRaycasts && !world && (!walk.clipped || !hitRect.empty()))
                hits_.push_back(Hit{Ref<Graphic>(graphic), hitRect, walk.batch, sequence_++});
        }
    }

    // Children come after their parent's graphics and therefore lie on top of them, later siblings
    // over earlier ones.
    for (Transform* child : go.transform().children()) {
        GameObject& cg = child->gameObject();
        // Checking the object's own flag is enough, because the walk never descends into an
        // inactive parent.
        if (!cg.activeSelf())
            continue;
        const Node* childNode = NodeOf(cg);
        Walk next = walk;
        next.place = walk.place.Child(childNode ? childNode->rect : nullptr, Vector2(child->localScale()));
        Visit(cg, childNode, next, false, quads);
    }
}

} // namespace bf
