#pragma once
// Every palette, block model and map under an asset folder, read, checked and kept by
// name. A file that breaks a rule is refused as a whole with one logged ContentError per
// fault (file, JSON path, rule) and the rest load as usual: the game goes on without it.
//
//   assets/palettes/<name>.json   Palette
//   assets/models/<name>.json     BlockModel
//   assets/maps/<name>.json       MapData
//
// Besides each file's own rules, the library checks what files say about each other:
// palettes and models that exist, slots the palette holds, no model containing itself.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/BlockModel.h"
#include "content/ContentError.h"
#include "content/MapData.h"
#include "content/Palette.h"

namespace bf {

class Material;

class ContentLibrary {
public:
    // Reads the folder's three subfolders; a missing folder reads as empty.
    static ContentLibrary Load(const std::filesystem::path& directory);
    // The game's assets, read on first use: $BOXFIRE_ASSETS when set, else the
    // repository's assets/ folder the build was made from.
    static const ContentLibrary& Shared();
    static std::filesystem::path AssetDirectory();

    const Palette* FindPalette(std::string_view name) const;
    const BlockModel* FindModel(std::string_view name) const;
    const MapData* FindMap(std::string_view name) const;
    std::vector<std::string> ModelNames() const;
    std::vector<std::string> MapNames() const;
    // Every fault found, of every refused file.
    const std::vector<ContentError>& errors() const { return errors_; }
    // How many files were read and kept, and refused.
    int loadedCount() const { return static_cast<int>(palettes_.size() + models_.size() + maps_.size()); }
    int refusedCount() const { return refused_; }

    // The colour of `slot` in `palette`; magenta, with a log line, when either is unknown
    // (a palette swap missing a slot shows at once).
    Color SlotColor(std::string_view palette, std::string_view slot) const;
    // One opaque material per colour, shared by every part painted with it, so that the
    // renderer draws equal meshes of equal colour together.
    std::shared_ptr<Material> MaterialFor(Color color) const;

private:
    void Refuse(std::vector<ContentError> errors);
    void CheckReferences();
    std::vector<ContentError> CheckModel(const BlockModel& model) const;
    std::vector<ContentError> CheckMap(const MapData& map) const;
    void CheckSlots(const std::string& file, const std::string& palette, const ModelNode& node,
                    std::vector<ContentError>& errors) const;

    std::map<std::string, Palette, std::less<>> palettes_;
    std::map<std::string, BlockModel, std::less<>> models_;
    std::map<std::string, MapData, std::less<>> maps_;
    std::map<std::string, std::string> files_; // "models/rifle" -> the file's path
    std::vector<ContentError> errors_;
    int refused_ = 0;
    mutable std::unordered_map<uint32_t, std::shared_ptr<Material>> materials_;
};

} // namespace bf
