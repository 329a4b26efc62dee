#pragma once
// Builds a map from its data into the scene being built:
//
//   <map name>          the root
//     Geometry          a few merged meshes, one per colour (slot and jitter step)
//     Blocks            one object per block with a box collider (physics, navigation)
//     Props             the props' models
//     Volumes           named trigger boxes (tag and layer from the data)
//     <point list>...   one object per list, named as the list, a child per point
//     Sun               only when asked: the map's directional light with shadows
//
// Colours come from the map's palette with the per-block lightness jitter of DecorHash.
#include "content/MapData.h"

namespace bf {

class ContentLibrary;
class Engine;
class GameObject;
struct RenderSettings;

struct MapBuildOptions {
    bool applyLighting = true; // set the renderer's ambient, sky and fog from the map
    bool sun = false;          // add the map's sun; gameplay scenes bring their own light
};

GameObject* BuildMap(Engine& engine, const ContentLibrary& library, const MapData& map,
                     const MapBuildOptions& options = {});

// The map's ambient, sky gradient and fog.
void ApplyLighting(const MapLighting& lighting, RenderSettings& settings);
// The rotation of a directional light shining as the map's sun.
Quaternion SunRotation(const MapLighting& lighting);

} // namespace bf
