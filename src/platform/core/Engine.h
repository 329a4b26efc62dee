#pragma once
// The engine: owns every object, component, scene and platform subsystem of one game
// instance, and runs its frame. Several engines may live in one process (a test runs a
// server and several peers); each keeps its own objects, clock, random source and
// statics. Everything happens on one thread.
//
// [SECTION] Frame          Frame(), Step...
// [SECTION] Objects        CreateGameObject, Instantiate, Destroy, DontDestroyOnLoad
// [SECTION] Finding        Find, FindWithTag, FindObjectsOfType
// [SECTION] Scenes         RegisterScene, LoadScene, activeScene
// [SECTION] Subsystems     AddSubsystem, Get
// [SECTION] Statics        Static (per-engine storage of the game's singletons)
// [SECTION] Application    Quit, Shutdown, OpenURL, layers
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/CoroutineScheduler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Subsystem.h"
#include "platform/core/TimeState.h"

namespace bf {

enum class LoadSceneMode { Single, Additive };

using SceneBuilder = std::function<void(Scene&)>;
using TemplateBuilder = std::function<void(GameObject& root)>;

struct EngineOptions {
    uint32_t seed = 0;     // 0 picks one from the clock
    bool headless = true;  // no window, no sound device
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine whose code is running: every entry point that calls into components
    // (frames, adding and activating, destruction, loads, sequences) makes its engine
    // current for the call, and EngineScope does so for a scope. A new engine is current
    // until another is made so. Game statics (GameManager::Instance…) resolve through it.
    static Engine& Current();
    static Engine* CurrentOrNull();
    void MakeCurrent();

    const EngineOptions& options() const { return options_; }

    // --- [SECTION] Frame -------------------------------------------------------------------
    // One frame of `realDelta` seconds of wall time: physics steps, Update, sequences,
    // LateUpdate, rendering, then destruction and scene loads. Scaled time advances by at
    // most TimeState::maximumDeltaTime; a negative or non-finite delta counts as zero.
    void Frame(float realDelta);
    void StepFrames(int frames, float frameTime = 1.0f / 120.0f);
    void StepSeconds(float seconds, float frameTime = 1.0f / 120.0f);
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    std::mt19937& rng() { return rng_; }
    CoroutineScheduler& coroutines() { return coroutines_; }

    // --- [SECTION] Objects -----------------------------------------------------------------
    // A new empty object under `parent`, or a root of the scene being built (else the
    // active scene).
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    void RegisterTemplate(std::string name, TemplateBuilder builder);
    // Adds `more` after the builder registered as `name`, for a folder that puts its own
    // components on another folder's template. False, with a log line, when there is no
    // such template yet.
    bool ExtendTemplate(std::string_view name, TemplateBuilder more);
    bool HasTemplate(std::string_view name) const;
    // Builds the template's object tree; Awake/OnEnable run after the builder returns.
    // Returns null, with a log line, for an unknown template.
    GameObject* Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
    // Destroys a game object (with its children) or a component at the end of this frame,
    // or `delay` seconds of scaled time later. Refs to it read null from then on.
    void Destroy(Object* target, float delay = 0.0f);
    // Destroys now. Prefer Destroy(); this is for tools and tests.
    void DestroyImmediate(Object* target);
    // Keeps a root object alive across single scene loads.
    void DontDestroyOnLoad(GameObject* root);

    // Runs `build` with Awake/OnEnable of everything it creates held back until it
    // returns, so builders can configure fields first. Nests.
    void Construct(const std::function<void()>& build);

    // --- [SECTION] Finding -----------------------------------------------------------------
    // First active object with this name, or at this path ("Canvas/HomePage").
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // Components in creation order; those on inactive objects only when asked.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (c && !c->destroying_ && (includeInactive || c->gameObject().activeInHierarchy()))
                if (auto* t = dynamic_cast<T*>(c))
                    out.push_back(t);
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_)
            if (c && !c->destroying_ && (includeInactive || c->gameObject().activeInHierarchy()))
                if (auto* t = dynamic_cast<T*>(c))
                    return t;
        return nullptr;
    }
    // Every live object, creation order (includes inactive ones).
    std::vector<GameObject*> AllGameObjects() const;

    // --- [SECTION] Scenes ------------------------------------------------------------------
    // Build indices follow the order of registration, from 0.
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    int SceneBuildIndex(std::string_view name) const; // -1 if unknown
    // Takes effect at the end of the frame. Single unloads every scene but the objects
    // kept by DontDestroyOnLoad; Additive adds the scene beside the loaded ones.
    void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads at once; for tests and start-up outside a frame. During a frame it falls back
    // to LoadScene, because objects the running hooks still use would vanish under them.
    void LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    void UnloadScene(std::string_view name); // at the end of the frame
    // Handles that read null once their scene is unloaded.
    Ref<Scene> activeScene() const { return active_; }
    Ref<Scene> GetSceneByName(std::string_view name) const;
    std::vector<Ref<Scene>> loadedScenes() const; // active first
    Scene& dontDestroyScene() { return *persistent_; }

    // --- [SECTION] Subsystems --------------------------------------------------------------
    template <class T, class... Args>
    T& AddSubsystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        subsystemByType_[std::type_index(typeid(T))] = owned.get();
        subsystems_.push_back(std::move(owned));
        return ref;
    }
    template <class T>
    T* Get() const {
        auto it = subsystemByType_.find(std::type_index(typeid(T)));
        return it == subsystemByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // --- [SECTION] Statics -----------------------------------------------------------------
    // Per-engine storage for a static of the game, keyed by the static's address.
    template <class V>
    V& Static(const void* key) {
        auto& slot = statics_[key];
        if (!slot)
            slot = std::make_unique<StaticHolder<V>>();
        return static_cast<StaticHolder<V>*>(slot.get())->value;
    }

    // --- [SECTION] Application -------------------------------------------------------------
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Sends OnApplicationQuit, destroys every object, then shuts the subsystems down.
    // Idempotent; the destructor calls it. During a frame it only requests a quit.
    void Shutdown();
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    // Hands an http(s) URL to the opener (the desktop's, or a test's) as one argument,
    // never through a shell. Refused, with a log line: other schemes, a missing host, and
    // characters outside a URL or special to a shell (space, ; & | $ ` ' " ( ) < > \);
    // percent-encode those.
    bool OpenURL(std::string_view url);
    void SetUrlOpener(std::function<void(const std::string&)> opener) { urlOpener_ = std::move(opener); }
    // Named layers 0..31; unnamed ones read "".
    void SetLayerName(int layer, std::string name);
    int NameToLayer(std::string_view name) const; // -1 if unknown
    const std::string& LayerToName(int layer) const;

    // --- Internal: called by GameObject, Component and Transform --------------------------
    void OnReparented(GameObject& go, bool wasActive, Scene* oldScene);
    int RootSiblingIndex(const GameObject& root) const;
    Scene* SceneOf(const GameObject& go) const;
    // Null when the component could not stay: its object is dying, or it destroyed itself.
    // `frameHooks` are the per-frame hooks its type overrides (FrameHooksOf).
    Component* AttachComponent(GameObject& go, std::unique_ptr<Component> c, uint8_t frameHooks);
    void OnActiveChanged(GameObject& go, bool wasActive);
    void OnEnabledChanged(Component& c);

private:
    struct StaticHolderBase {
        virtual ~StaticHolderBase() = default;
    };
    template <class V>
    struct StaticHolder : StaticHolderBase {
        V value{};
    };
    struct PendingDestroy {
        Ref<Object> target;
        double at;
    };
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        bool unload = false;
    };

    GameObject* Build(std::string_view templateName, Transform* parent,
                      const std::function<void(GameObject&)>& place);
    void Wake(Component& c);
    void Activate(GameObject& go);
    void Deactivate(GameObject& go);
    void FlushStarts();
    void FlushDestroys();
    void FlushSceneLoads();
    void DoLoad(const PendingLoad& load);
    void DestroyScene(Scene& scene);
    void DestroyObjectNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void MarkDestroying(GameObject& go);
    void SendDestroy(GameObject& go);
    void Release(GameObject& go);
    void Compact();
    template <class Fn>
    void ForEachRunning(FrameHook hook, Fn&& fn);
    template <class Fn>
    void ForEachSubsystem(Fn&& fn);

    EngineOptions options_;
    TimeState time_;
    std::mt19937 rng_;
    CoroutineScheduler coroutines_;

    std::vector<std::unique_ptr<GameObject>> objects_; // creation order, null holes until Compact
    std::vector<Component*> components_;               // creation order, null holes until Compact
    std::vector<uint8_t> frameHooks_;                  // per entry of components_: FrameHook bits
    bool holes_ = false;                               // a null entry waits for Compact
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> constructing_;        // objects waiting for their builder to end
    int constructionDepth_ = 0;
    std::vector<Scene*> sceneStack_;                   // scenes whose builder is running
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<PendingLoad> loadQueue_;

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<SceneEntry> sceneRegistry_;
    std::unordered_map<std::string, TemplateBuilder> templates_;
    std::vector<std::unique_ptr<Scene>> scenes_;       // loaded, in load order
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;

    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::unordered_map<std::type_index, Subsystem*> subsystemByType_;
    std::unordered_map<const void*, std::unique_ptr<StaticHolderBase>> statics_;
    std::string layerNames_[32];
    std::function<void(const std::string&)> urlOpener_;
    std::vector<int> openers_; // pids of xdg-open not reaped yet
    bool quitRequested_ = false;
    bool shutDown_ = false;
    bool inFrame_ = false;
};

// Makes an engine current for a scope and restores the previous one after.
class EngineScope {
public:
    explicit EngineScope(Engine& engine);
    ~EngineScope();
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

private:
    Engine* previous_;
};

} // namespace bf
