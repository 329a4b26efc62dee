// boxfire-content: pictures of the game's data files for review, made without a GPU
// (icons, footprints, review pictures), plus a lit screenshot through the window.
//
//   boxfire-content icon rifle rifle.png         the model from its side
//   boxfire-content footprint sample map.png     the map from above, shaded by height
//   boxfire-content review sample review.png     the map at three-quarters, with its points
//   boxfire-content all out/                     every model's icon and every map's pictures
//   boxfire-content screenshot shot.png          "Showcase" drawn by the game (needs a display)
//   boxfire-content screenshot shot.png --arena 3  scene "Map3" as a gameplay scene loads it,
//                                                seen from above team 1's spawn yard
//   boxfire-content screenshot folder --arenas   every arena so, into folder/arena_MapN.png
//   boxfire-content screenshot shot.png --island the battle royale island, from its south
//   boxfire-content weapons sheet.png            the 22 weapon templates lit, each beside its icon
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "app/GameSetup.h"
#include "content/BlockRaster.h"
#include "content/ContentLibrary.h"
#include "content/Island.h"
#include "content/MapScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "weapons/WeaponSheet.h"

namespace {

using namespace bf;

constexpr RasterOptions kIcon{.width = 256, .height = 128, .view = RasterView::Side};
constexpr RasterOptions kFootprint{.width = 512, .height = 512, .view = RasterView::Top, .outline = false,
                                   .background = {0.1f, 0.12f, 0.16f, 1}};
constexpr RasterOptions kReview{.width = 960, .height = 640, .view = RasterView::ThreeQuarter, .outline = true,
                                .background = {0.78f, 0.84f, 0.9f, 1}, .markers = true};

bool Icon(const ContentLibrary& lib, const std::string& model, const std::string& out) {
    const BlockModel* m = lib.FindModel(model);
    if (!m) {
        spdlog::error("no model '{}' was loaded", model);
        return false;
    }
    return RasterModel(lib, *m, kIcon).WritePng(out);
}

bool MapPicture(const ContentLibrary& lib, const std::string& map, const std::string& out, const RasterOptions& o) {
    const MapData* m = lib.FindMap(map);
    if (!m) {
        spdlog::error("no map '{}' was loaded", map);
        return false;
    }
    return RasterMap(lib, *m, o).WritePng(out);
}

// What a gameplay scene brings to a map: a camera and a directional light, which the
// map's sun then turns and colours.
void BuildArenaViewScene(Engine& engine, Scene&) {
    GameObject* camera = engine.CreateGameObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>()->SetFieldOfView(55);
    camera->transform().SetPosition({-30, 24, -66});
    camera->transform().LookAt(Vector3{0, 0, -12});
    auto* light = engine.CreateGameObject("Directional Light")->AddComponent<Light>();
    light->shadows = true;
}

// The island over the same view scene, the camera moved back to take it in.
bool IslandScreenshot(Engine& engine, Renderer& renderer, const std::string& out, int frames) {
    engine.LoadScene("ArenaView");
    engine.StepFrames(1);
    BuildIsland(engine, ContentLibrary::Shared());
    if (GameObject* camera = engine.Find("Main Camera")) {
        camera->transform().SetPosition({-10, 40, -75});
        camera->transform().LookAt(Vector3{20, 0, 0});
    }
    engine.StepFrames(frames);
    return renderer.Screenshot(out);
}

// `arenas`: map ids to draw, each into its own file; empty: the "Showcase" scene into `out`.
bool Screenshot(const std::string& out, int frames, const std::vector<int>& arenas, bool island) {
    auto engine = CreateGame({.profilePath = "", .seed = 1, .headless = false});
    Renderer* renderer = engine->Get<Renderer>();
    if (!renderer || !renderer->hasWindow()) {
        spdlog::error("screenshot: no window could be opened (run under xvfb-run, or with SDL_VIDEODRIVER=offscreen)");
        return false;
    }
    engine->RegisterScene("ArenaView", [&engine = *engine](Scene& scene) { BuildArenaViewScene(engine, scene); });
    if (island)
        return IslandScreenshot(*engine, *renderer, out, frames);
    if (arenas.empty()) {
        engine->LoadScene("Showcase");
        engine->StepFrames(frames);
        return renderer->Screenshot(out);
    }
    bool ok = true;
    for (int id : arenas) {
        engine->LoadScene("ArenaView");
        engine->StepFrames(1);
        engine->LoadScene(ArenaSceneName(id), LoadSceneMode::Additive);
        engine->StepFrames(frames);
        std::string file = arenas.size() == 1 ? out : out + "/arena_" + ArenaSceneName(id) + ".png";
        ok = renderer->Screenshot(file) && ok;
    }
    return ok;
}

bool WeaponSheet(const std::string& out, int frames) {
    auto engine = CreateGame({.profilePath = "", .seed = 1, .headless = false});
    Renderer* renderer = engine->Get<Renderer>();
    if (!renderer || !renderer->hasWindow()) {
        spdlog::error("weapons: no window could be opened (run under xvfb-run, or with SDL_VIDEODRIVER=offscreen)");
        return false;
    }
    engine->RegisterScene("WeaponSheet", [&engine](Scene&) { BuildWeaponSheet(*engine); });
    engine->LoadScene("WeaponSheet");
    engine->StepFrames(frames);
    return renderer->Screenshot(out);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Pictures of Boxfire's block models and maps"};
    app.require_subcommand(1);
    std::string name, out;
    int frames = 3;
    int arena = 0;
    bool everyArena = false, island = false;
    auto* icon = app.add_subcommand("icon", "A model's icon, from its side");
    auto* footprint = app.add_subcommand("footprint", "A map from above, shaded by height");
    auto* review = app.add_subcommand("review", "A map at three-quarters, with its points marked");
    for (auto* sub : {icon, footprint, review}) {
        sub->add_option("name", name, "Model or map name")->required();
        sub->add_option("out", out, "PNG file to write")->required();
    }
    auto* all = app.add_subcommand("all", "Every model's icon and every map's footprint and review picture");
    all->add_option("folder", out, "Folder to write into")->required();
    auto* shot = app.add_subcommand("screenshot", "The \"Showcase\" scene lit, through the window");
    shot->add_option("out", out, "PNG file to write")->required();
    shot->add_option("--frames", frames, "Frames to draw first")->capture_default_str();
    shot->add_option("--arena", arena, "Draw scene \"Map<N>\" as a gameplay scene loads it")
        ->check(CLI::Range(1, kArenaCount));
    shot->add_flag("--arenas", everyArena, "Draw every arena into the folder given as out");
    shot->add_flag("--island", island, "Draw the battle royale island");
    auto* weapons = app.add_subcommand("weapons", "The 22 weapon templates lit, each beside its icon");
    weapons->add_option("out", out, "PNG file to write")->required();
    CLI11_PARSE(app, argc, argv);
    InitLogging("info");

    if (*shot) {
        std::vector<int> arenas;
        if (everyArena) {
            std::filesystem::create_directories(out);
            for (int id = 0; id < kArenaCount; ++id)
                arenas.push_back(id);
        } else if (arena > 0) {
            arenas.push_back(arena - 1);
        }
        return Screenshot(out, frames, arenas, island) ? 0 : 1;
    }
    if (*weapons)
        return WeaponSheet(out, frames) ? 0 : 1;
    const ContentLibrary& lib = ContentLibrary::Shared();
    bool ok = lib.refusedCount() == 0;
    if (*icon)
        ok = Icon(lib, name, out) && ok;
    else if (*footprint)
        ok = MapPicture(lib, name, out, kFootprint) && ok;
    else if (*review)
        ok = MapPicture(lib, name, out, kReview) && ok;
    else if (*all) {
        std::filesystem::create_directories(out);
        for (const std::string& m : lib.ModelNames())
            ok = Icon(lib, m, out + "/icon_" + m + ".png") && ok;
        for (const std::string& m : lib.MapNames()) {
            ok = MapPicture(lib, m, out + "/footprint_" + m + ".png", kFootprint) && ok;
            ok = MapPicture(lib, m, out + "/review_" + m + ".png", kReview) && ok;
        }
    }
    return ok ? 0 : 1;
}
