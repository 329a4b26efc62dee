#pragma once
// The retained UI of one engine: every enabled Canvas and the tree of UI objects under
// it. Each frame it lays the canvases out and fills the draw list that the renderer
// draws over the 3D scene; the event system asks it which element is under a pointer.
// Add it before the EventSystem and the renderer:
//
//     auto& input = engine.AddSubsystem<InputSystem>(engine);
//     auto& ui = engine.AddSubsystem<UISystem>(engine);
//     engine.AddSubsystem<EventSystem>(engine, ui, input);
//
// [SECTION] Drawing    drawList
// [SECTION] Images     CreateImage, Resolve, fonts
// [SECTION] Pointers   Layout, Raycast
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Rect.h"
#include "platform/ui/ShapeAtlas.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UIPlacement.h"

namespace bf {

class Canvas;
class CanvasGroup;
class Engine;
class GameObject;
class Graphic;
class RectMask2D;
class RectTransform;
class Selectable;

class UISystem final : public Subsystem {
public:
    explicit UISystem(Engine& engine);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // --- [SECTION] Drawing -----------------------------------------------------------------
    // This frame's quads, built once per frame: in OnRender, or by the first call after
    // LateUpdate if the renderer draws first.
    const UIDrawList& drawList();

    // --- [SECTION] Images ------------------------------------------------------------------
    // Pixels the content draws itself (icons, covers); the image lives until destroyed
    // or until the engine shuts down. Bump `version` after changing the pixels.
    UIImage& CreateImage(int width, int height, int channels);
    void DestroyImage(uint32_t id);
    // A built-in shape's region in the shape atlas; other sprites as they are.
    Sprite Resolve(const Sprite& sprite) const;
    Font& font(FontStyle style);
    // Another face for a style; takes effect if that style has not drawn yet.
    void SetFontPath(FontStyle style, std::string path);
    GlyphAtlas& glyphAtlas() { return glyphs_; }

    // --- [SECTION] Pointers ----------------------------------------------------------------
    // Lays every canvas out and collects the raycast targets, topmost last.
    void Layout();
    // The object of the topmost raycast target under a screen point, as of the last
    // layout, or null. Only screen canvases take pointers.
    GameObject* Raycast(Vector2 screenPoint) const;
    // Every enabled widget on an active object, in no particular order.
    std::vector<Selectable*> Selectables() const;

    // UI components tell the UI which object they sit on, so that the per-frame walk
    // finds them without testing the type of every component: rect transforms and
    // canvases from Awake to OnDestroy, the others while enabled.
    void Attach(RectTransform& rt);
    void Detach(RectTransform& rt);
    void Attach(Canvas& canvas);
    void Detach(Canvas& canvas);
    void Attach(CanvasGroup& group);
    void Detach(CanvasGroup& group);
    void Attach(Graphic& graphic);
    void Detach(Graphic& graphic);
    void Attach(Selectable& selectable);
    void Detach(Selectable& selectable);
    void Attach(RectMask2D& mask);
    void Detach(RectMask2D& mask);
    // Attach (or detach) a component with its engine's UI, if the engine has one.
    template <class T>
    static void Track(T& component, bool attach) {
        if (UISystem* ui = component.engine().template Get<UISystem>())
            attach ? ui->Attach(component) : ui->Detach(component);
    }
    // Root canvases are drawn while enabled.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    void OnRender() override;

private:
    struct Hit {
        Ref<Graphic> graphic;
        Rect rect;
        int batch;
        int sequence;
    };
    // The UI components of one object.
    struct Node {
        RectTransform* rect = nullptr;
        Canvas* canvas = nullptr;
        std::vector<CanvasGroup*> groups;
        std::vector<Graphic*> graphics;
        std::vector<Selectable*> selectables;
        std::vector<RectMask2D*> masks;
        bool empty() const {
            return !rect && !canvas && groups.empty() && graphics.empty() && selectables.empty() && masks.empty();
        }
    };
    struct Walk {
        int batch;
        UIPlacement place;
        float alpha;
        bool blocksRaycasts;
        bool interactable;
        bool clipped;  // under a RectMask2D: draw and hit only inside `clip`
        Rect clip;     // in the batch's space
    };
    void Build(bool quads);
    void Visit(GameObject& go, const Node* node, Walk walk, bool canvasRoot, bool quads);
    const Node* NodeOf(const GameObject& go) const;
    template <class T>
    void Add(std::vector<T*> Node::*list, T& c);
    template <class T>
    void Remove(std::vector<T*> Node::*list, T& c);
    void Prune(const GameObject& go);
    int NewBatch(bool worldSpace, int sortingOrder, const Matrix4& model);

    Engine& engine_;
    GlyphAtlas glyphs_;
    ShapeAtlas shapes_;
    std::unique_ptr<Font> fonts_[2];
    std::string fontPaths_[2];
    std::vector<std::unique_ptr<UIImage>> images_;
    uint32_t nextImageId_ = 3;

    std::unordered_map<const GameObject*, Node> nodes_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<UIBatch> batches_;  // this build's batches in visiting order
    std::vector<int> batchOrder_;   // drawing rank of each batch
    std::vector<Hit> hits_;
    int sequence_ = 0;
    UIDrawList drawList_;
    int64_t drawnFrame_ = -1;
};

} // namespace bf
