/*
 * Loads palettes, models and maps from JSON files and keeps the ones without faults for lookup by
 * name. Load reads each file by itself first; CheckReferences then tests the names they use of one
 * another, which has to wait until every folder is in. A faulty file goes through Refuse, which
 * logs it and lets loading continue. The Find methods return null for an unknown name, and
 * otherwise a pointer into the library that is valid no longer than the library itself.
 */
#include "content/ContentLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/render/Material.h"

namespace bf {

namespace fs = std::filesystem;

namespace {

// The files of one subfolder, by name order so that every run reads them alike.
std::vector<fs::path> JsonFiles(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    // The error_code form answers false instead of throwing, so a missing folder simply yields no
    // files.
    if (!fs::is_directory(folder, ec))
        return out;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Parses a file; a syntax error becomes the file's one ContentError.
bool Parse(const fs::path& file, nlohmann::json& out, std::vector<ContentError>& errors) {
    // Binary mode keeps the text byte for byte, so the position in a syntax error matches the file
    // on disk.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back({file.string(), "", "cannot be read"});
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        errors.push_back({file.string(), "", fmt::format("is not valid JSON (at byte {})", e.byte)});
        return false;
    }
    return true;
}

uint32_t PackColor(Color c) {
    // Each channel is clamped and rounded to one byte, red highest: (1, 0.5, 0, 1) packs to
    // 0xFF8000FF. Clamping first keeps a value outside 0 to 1 from spilling into the neighbouring
    // channel.
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

} // namespace

fs::path ContentLibrary::AssetDirectory() {
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("BOXFIRE_ASSETS"); env && *env)
        return env;
    return BOXFIRE_ASSET_DIR;
}

const ContentLibrary& ContentLibrary::Shared() {
    // A function-local static is built once, on the first call, even when several threads arrive
    // together. That first caller waits for all the files to be read.
    static const ContentLibrary library = Load(AssetDirectory());
    return library;
}

ContentLibrary ContentLibrary::Load(const fs::path& directory) {
    ContentLibrary lib;
    // Reads each file of a folder with `read`, keeping those without faults.
    auto readAll = [&](const char* folder, auto&& read) {
        for (const fs::path& file : JsonFiles(directory / folder)) {
            // The error list is new for each file, so a fault in one file cannot cause the next to
            // be refused.
            std::vector<ContentError> errors;
            nlohmann::json json;
            std::string name = file.stem().string();
            if (Parse(file, json, errors)) {
                JsonReader reader(file.string(), errors);
                read(reader, JsonReader::At{&json, ""}, name);
            }
            // An accepted file is entered under its folder and name, such as "models/scope_small".
            // CheckModel and CheckMap look their file up with at(), which throws if the entry is
            // absent, so each stored model or map needs one.
            if (errors.empty())
                lib.files_[std::string(folder) + "/" + name] = file.string();
            else
                lib.Refuse(std::move(errors));
        }
    };
    readAll("palettes", [&](JsonReader& r, const JsonReader::At& at, const std::string& name) {
        Palette p = ReadPalette(r, at, name);
        if (!r.errorCount())
            lib.palettes_.emplace(name, std::move(p));
    });
    readAll("models", [&](JsonReader& r, const JsonReader::At& at, const std::string& name) {
        BlockModel m = ReadBlockModel(r, at, name);
        if (!r.errorCount())
            lib.models_.emplace(name, std::move(m));
    });
    readAll("maps", [&](JsonReader& r, const JsonReader::At& at, const std::string& name) {
        MapData m = ReadMapData(r, at, name);
        if (!r.errorCount())
            lib.maps_.emplace(name, std::move(m));
    });
    // This must follow all three folders, or a name that is merely not read yet would be reported
    // as missing.
    lib.CheckReferences();
    spdlog::info("content: {} files from {} ({} refused)", lib.loadedCount(), directory.string(), lib.refused_);
    return lib;
}

void ContentLibrary::Refuse(std::vector<ContentError> errors) {
    for (const ContentError& e : errors)
        spdlog::error("content refused: {}", e.Message());
    errors_.insert(errors_.end(), errors.begin(), errors.end());
    // Counts files, while errors_ holds single faults: a file with three faults adds three entries
    // there and one here.
    ++refused_;
}

void ContentLibrary::CheckSlots(const std::string& file, const std::string& palette, const ModelNode& node,
                                std::vector<ContentError>& errors) const {
    // An unknown palette reports nothing here, because the callers report it themselves, once,
    // instead of once for every part.
    const Palette* p = FindPalette(palette);
    for (const ModelPart& part : node.parts)
        if (p && !p->Find(part.slot))
            errors.push_back({file, part.path + "/slot", fmt::format("'{}' is not a colour of palette '{}'", part.slot, palette)});
    for (const ModelNode& child : node.children)
        CheckSlots(file, palette, child, errors);
}

std::vector<ContentError> ContentLibrary::CheckModel(const BlockModel& model) const {
    std::vector<ContentError> errors;
    const std::string& file = files_.at("models/" + model.name);
    if (!FindPalette(model.palette))
        errors.push_back({file, "/palette", fmt::format("names '{}', which is no loaded palette", model.palette)});
    CheckSlots(file, model.palette, model.root, errors);
    // References: each must exist, and a palette given for one must paint all its slots.
    std::function<void(const ModelNode&)> visit = [&](const ModelNode& n) {
        if (!n.model.empty()) {
            const BlockModel* ref = FindModel(n.model);
            if (!ref)
                errors.push_back({file, n.path + "/model", fmt::format("names '{}', which is no loaded model", n.model)});
            else if (!n.palette.empty() && !FindPalette(n.palette))
                errors.push_back({file, n.path + "/palette", fmt::format("names '{}', which is no loaded palette", n.palette)});
            else if (!n.palette.empty()) {
                // A scratch list: its entries hold paths inside the referenced model, which would
                // mislead next to this file's name. Any number of them becomes one error on the
                // node that chose the palette.
                std::vector<ContentError> missing;
                CheckSlots(file, n.palette, ref->root, missing);
                if (!missing.empty())
                    errors.push_back({file, n.path + "/palette",
                                      fmt::format("'{}' lacks colours model '{}' paints with", n.palette, n.model)});
            }
        }
        for (const ModelNode& c : n.children)
            visit(c);
    };
    visit(model.root);
    // A model may not contain itself through its references.
    std::function<bool(const BlockModel&, std::set<std::string>&)> cyclic = [&](const BlockModel& m,
                                                                                std::set<std::string>& stack) {
        // The set holds the names on the current path of references, so meeting one again means a
        // loop: if A uses B and B uses A, the second A fails to insert. It returns without
        // erasing, since the entry belongs to the outer call.
        if (!stack.insert(m.name).second)
            return true;
        bool found = false;
        std::function<void(const ModelNode&)> refs = [&](const ModelNode& n) {
            // Once a loop is found, the short circuit skips further descent. A loop that lies
            // deeper down also sets found for the model that leads to it, as that one could not be
            // expanded to an end either.
            if (const BlockModel* r = n.model.empty() ? nullptr : FindModel(n.model))
                found = found || cyclic(*r, stack);
            for (const ModelNode& c : n.children)
                refs(c);
        };
        refs(m.root);
        // Leaving the path removes the name, so a model used twice side by side, like two equal
        // wheels, is not taken for a loop.
        stack.erase(m.name);
        return found;
    };
    std::set<std::string> stack;
    if (cyclic(model, stack))
        errors.push_back({file, "/root", "contains itself through its model references"});
    return errors;
}

std::vector<ContentError> ContentLibrary::CheckMap(const MapData& map) const {
    std::vector<ContentError> errors;
    const std::string& file = files_.at("maps/" + map.name);
    const Palette* palette = FindPalette(map.palette);
    if (!palette)
        errors.push_back({file, "/palette", fmt::format("names '{}', which is no loaded palette", map.palette)});
    // Several blocks can carry the same path, and a wrong slot would then be reported for each.
    // Remembering the paths keeps it to one error. Invisible blocks are passed over, so their
    // slots may be unknown.
    std::set<std::string> reported;
    for (const MapBlock& b : map.blocks)
        if (palette && b.visible && !palette->Find(b.slot) && reported.insert(b.path).second)
            errors.push_back({file, b.path + "/slot", fmt::format("'{}' is not a colour of palette '{}'", b.slot, map.palette)});
    for (const MapProp& p : map.props) {
        const BlockModel* model = FindModel(p.model);
        if (!model)
            errors.push_back({file, p.path + "/model", fmt::format("names '{}', which is no loaded model", p.model)});
        else if (!p.palette.empty()) {
            // As in CheckModel, the single slots are gathered aside and reported as one error on
            // the prop.
            std::vector<ContentError> missing;
            if (!FindPalette(p.palette))
                errors.push_back({file, p.path + "/palette", fmt::format("names '{}', which is no loaded palette", p.palette)});
            else if (CheckSlots(file, p.palette, model->root, missing); !missing.empty())
                errors.push_back({file, p.path + "/palette",
                                  fmt::format("'{}' lacks colours model '{}' paints with", p.palette, p.model)});
        }
    }
    return errors;
}

void ContentLibrary::CheckReferences() {
    // Refusing a model can break models and maps that use it, so repeat until stable.
    for (bool changed = true; changed;) {
        // If a rifle is checked before the scope it references and the scope is then refused, the
        // rifle has already passed this round and fails in the next. Each repeat follows at least
        // one removal, so the loop ends.
        changed = false;
        for (auto it = models_.begin(); it != models_.end();) {
            std::vector<ContentError> errors = CheckModel(it->second);
            if (errors.empty()) {
                ++it;
                continue;
            }
            Refuse(std::move(errors));
            // The key comes from the model's entry, so this has to happen before that entry is
            // erased.
            files_.erase("models/" + it->first);
            // erase returns the next entry, which is why this path does not advance the iterator
            // itself.
            it = models_.erase(it);
            changed = true;
        }
    }
    // One pass is enough here: the models have settled by now, and neither check looks up a map,
    // so refusing one cannot break another file.
    for (auto it = maps_.begin(); it != maps_.end();) {
        std::vector<ContentError> errors = CheckMap(it->second);
        if (errors.empty()) {
            ++it;
            continue;
        }
        Refuse(std::move(errors));
        it = maps_.erase(it);
    }
}

const Palette* ContentLibrary::FindPalette(std::string_view name) const {
    auto it = palettes_.find(name);
    return it == palettes_.end() ? nullptr : &it->second;
}

const BlockModel* ContentLibrary::FindModel(std::string_view name) const {
    auto it = models_.find(name);
    return it == models_.end() ? nullptr : &it->second;
}

const MapData* ContentLibrary::FindMap(std::string_view name) const {
    auto it = maps_.find(name);
    return it == maps_.end() ? nullptr : &it->second;
}

std::vector<std::string> ContentLibrary::ModelNames() const {
    std::vector<std::string> out;
    for (const auto& [name, m] : models_)
        out.push_back(name);
    return out;
}

std::vector<std::string> ContentLibrary::MapNames() const {
    std::vector<std::string> out;
    for (const auto& [name, m] : maps_)
        out.push_back(name);
    return out;
}

Color ContentLibrary::SlotColor(std::string_view palette, std::string_view slot) const {
    const Palette* p = FindPalette(palette);
    const Color* c = p ? p->Find(slot) : nullptr;
    if (!c) {
        spdlog::warn("content: palette '{}' has no colour '{}'", palette, slot);
        // An unknown palette or slot gives opaque magenta, so drawing goes on and the gap is easy
        // to spot.
        return {1, 0, 1, 1};
    }
    return *c;
}

std::shared_ptr<Material> ContentLibrary::MaterialFor(Color color) const {
    // operator[] creates an empty entry on the first request, and the reference lets the new
    // material be stored in it directly. Colours that round to the same four bytes share one
    // material, so a change to it shows wherever it is used. The cache is written even though the
    // method is const.
    std::shared_ptr<Material>& m = materials_[PackColor(color)];
    if (!m)
        m = std::make_shared<Material>(color);
    return m;
}

} // namespace bf
