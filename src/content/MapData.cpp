/*
 * Reads a map from JSON into MapData and checks it. Walls, stairs and ramps are expanded into
 * plain blocks in the same list as the hand-placed ones, so later code deals with one kind of
 * geometry. Mistakes are reported to the JsonReader with the path of the entry, and reading
 * carries on with fallback values, so one pass can report several. The rules on headroom and
 * ground points compare entries with each other and therefore run last, once the block list is
 * complete.
 */
#include "content/MapData.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>

#include "content/DecorHash.h"
#include "content/Layers.h"

namespace bf {

namespace {

using At = JsonReader::At;

// Turns a vector about the vertical axis. A yaw of 90 takes (0, 0, 1) to (1, 0, 0), which is the
// direction that stairs and ramps then climb.
Vector3 Rotated(float yawDegrees, Vector3 v) { return Quat::Euler(0, yawDegrees, 0) * v; }

// Each current value is passed as its own fallback, so a member left out of the JSON keeps the
// default of MapLighting.
void ReadLighting(JsonReader& r, const At& at, MapLighting& l) {
    if (!r.Object(at, {"ambient", "sky", "horizon", "ground", "fog", "sun"}))
        return;
    l.ambient = r.ColorValue(at, "ambient", l.ambient);
    l.sky = r.ColorValue(at, "sky", l.sky);
    l.horizon = r.ColorValue(at, "horizon", l.horizon);
    l.ground = r.ColorValue(at, "ground", l.ground);
    // The presence of the object is what switches fog on; there is no separate flag in the data.
    if (auto fog = r.Member(at, "fog"); fog && r.Object(*fog, {"color", "start", "end"})) {
        l.fog = true;
        l.fogColor = r.ColorValue(*fog, "color", l.fogColor, true);
        l.fogStart = r.Number(*fog, "start", l.fogStart, 0, 1e5f);
        l.fogEnd = r.Number(*fog, "end", l.fogEnd, 0, 1e5f);
        // Linear fog fades across the distance between start and end, so that distance must be
        // greater than zero.
        if (l.fogEnd <= l.fogStart)
            r.Fail(fog->path + "/end", "must lie beyond the start");
    }
    if (auto sun = r.Member(at, "sun"); sun && r.Object(*sun, {"pitch", "yaw", "color", "intensity"})) {
        // The range keeps the sun above the horizon; at 90 it shines straight down.
        l.sunPitch = r.Number(*sun, "pitch", l.sunPitch, 5, 90);
        l.sunYaw = r.Number(*sun, "yaw", l.sunYaw, -360, 360);
        l.sunColor = r.ColorValue(*sun, "color", l.sunColor);
        l.sunIntensity = r.Number(*sun, "intensity", l.sunIntensity, 0, 8);
    }
}

// An entry of the wrong shape yields a default point instead of nothing, so the points after it
// keep their indices.
MapPoint ReadPoint(JsonReader& r, const At& at) {
    MapPoint p;
    if (r.Object(at, {"position", "yaw"})) {
        p.position = r.Vec3(at, "position", p.position, true);
        p.yaw = r.Number(at, "yaw", 0, -360, 360);
    }
    return p;
}

std::vector<MapPoint> ReadPoints(JsonReader& r, const At& at, std::string_view key, size_t count) {
    std::vector<MapPoint> out;
    auto list = r.Array(at, key, true);
    for (const At& p : list)
        out.push_back(ReadPoint(r, p));
    // The result has one point per entry even when the count is wrong; the mismatch is reported
    // and nothing is cut or padded.
    if (list.size() != count)
        r.Fail(at.path + "/" + std::string(key), fmt::format("holds {} entries; the offline root needs {}", list.size(), count));
    return out;
}

void ReadOffline(JsonReader& r, const At& at, MapOfflineRoot& o) {
    if (!r.Object(at, {"protect", "captives", "spawners", "supplies"}))
        return;
    o.protect = ReadPoints(r, at, "protect", kProtectCount);
    o.captives = ReadPoints(r, at, "captives", kCaptiveCount);
    auto spawners = r.Array(at, "spawners", true);
    for (const At& s : spawners) {
        MapSpawner sp;
        if (r.Object(s, {"marker", "portal", "spawn"})) {
            // Pairs each key with the field it fills, so the three points share one read and one
            // check for absence.
            for (auto [key, point] : {std::pair{"marker", &sp.marker}, {"portal", &sp.portal}, {"spawn", &sp.spawn}}) {
                if (auto m = r.Member(s, key))
                    *point = ReadPoint(r, *m);
                else
                    r.Fail(s.path + "/" + key, "is required");
            }
        }
        o.spawners.push_back(sp);
    }
    if (spawners.size() != kSpawnerCount)
        r.Fail(at.path + "/spawners", fmt::format("holds {} entries; the offline root needs {}", spawners.size(), kSpawnerCount));
    // Supplies may be left out and may be of any number, unlike the lists above.
    for (const At& s : r.Array(at, "supplies")) {
        MapSupply sup;
        if (r.Object(s, {"type", "position", "yaw"})) {
            sup.type = r.String(s, "type");
            if (sup.type != "HP" && sup.type != "Ammo")
                r.Fail(s.path + "/type", "must be \"HP\" or \"Ammo\"");
            sup.at.position = r.Vec3(s, "position", {}, true);
            sup.at.yaw = r.Number(s, "yaw", 0, -360, 360);
        }
        o.supplies.push_back(sup);
    }
}

// --- Blocks and generators -----------------------------------------------------------

void ReadBlock(JsonReader& r, const At& at, std::vector<MapBlock>& out) {
    // The path is kept in the block so that the checks over the whole map can still name the entry
    // it came from. An entry of the wrong shape returns before the push and adds no block.
    MapBlock b;
    b.path = at.path;
    if (!r.Object(at, {"center", "size", "yaw", "slot", "barrier"}))
        return;
    b.center = r.Vec3(at, "center", b.center, true);
    b.size = r.Vec3(at, "size", b.size, true, true);
    b.rotation.y = r.Number(at, "yaw", 0, -360, 360);
    // A barrier keeps its collider, but BuildMap gives it no mesh, and StandsOn does not accept it
    // as ground.
    if (r.Bool(at, "barrier", false)) {
        b.layer = layer::Barrier;
        b.visible = false;
        if (r.Member(at, "slot"))
            r.Fail(at.path + "/slot", "a barrier is not drawn, so it takes no slot");
    } else {
        b.slot = r.String(at, "slot");
    }
    out.push_back(b);
}

// Makes one block along the line between two floor points. These are 2D, and their second
// coordinate is the map's z.
void Wall(JsonReader& r, const At& at, std::vector<MapBlock>& out) {
    if (!r.Object(at, {"type", "from", "to", "height", "thickness", "base", "slot"}))
        return;
    Vector2 from = r.Vec2(at, "from", {}, true), to = r.Vec2(at, "to", {}, true);
    float height = r.Number(at, "height", 3, 0.05f, 100);
    float thickness = r.Number(at, "thickness", 0.5f, 0.05f, 20);
    float base = r.Number(at, "base", 0);
    Vector2 d = to - from;
    float length = glm::length(d);
    // Points this close give no dependable direction for the yaw, so no block is made.
    if (length < 0.05f) {
        r.Fail(at.path + "/to", "must lie away from \"from\"");
        return;
    }
    MapBlock b;
    b.path = at.path;
    b.slot = r.String(at, "slot");
    Vector2 mid = (from + to) * 0.5f;
    b.center = {mid.x, base + height * 0.5f, mid.y};
    // Length plus the thickness, so that two runs meeting at a corner close it.
    b.size = {thickness, height, length + thickness};
    // The block's long side is its z axis, so the angle is measured from z towards x. From (0, 0)
    // to (4, 0) with thickness 0.5, the yaw is 90, the centre lies at x = 2 and the long side is
    // 4.5, reaching 0.25 past each end.
    b.rotation.y = std::atan2(d.x, d.y) * Mathf::Rad2Deg;
    out.push_back(b);
}

// Makes one block per step, climbing along the yaw from the foot, which is the middle of the
// lowest front edge. The limit checks only report: the blocks are added even when a check fails.
void Stairs(JsonReader& r, const At& at, std::vector<MapBlock>& out) {
    if (!r.Object(at, {"type", "position", "yaw", "width", "rise", "run", "steps", "slot"}))
        return;
    Vector3 foot = r.Vec3(at, "position", {}, true);
    float yaw = r.Number(at, "yaw", 0, -360, 360);
    float width = r.Number(at, "width", 2, 0.05f, 100);
    float rise = r.Number(at, "rise", 1, 0.05f, 100, true);
    float run = r.Number(at, "run", 2, 0.05f, 200, true);
    // At least one step is demanded, because both the rise and the run are divided by this number.
    int steps = r.Int(at, "steps", 4, 1, 200);
    std::string slot = r.String(at, "slot");
    float step = rise / static_cast<float>(steps);
    // The small tolerance keeps a step exactly at the limit from failing through rounding.
    if (step > navlimit::kStep + 1e-4f)
        r.Fail(at.path + "/steps", fmt::format("gives steps {:.2f} high; a character climbs {} at most", step, navlimit::kStep));
    if (std::atan2(rise, run) * Mathf::Rad2Deg > navlimit::kSlopeDegrees + 1e-3f)
        r.Fail(at.path + "/run", fmt::format("rise {} over run {} is steeper than {} degrees", rise, run, navlimit::kSlopeDegrees));
    if (width < 3 * navlimit::kAgentRadius)
        r.Fail(at.path + "/width", fmt::format("must be at least {} so that an agent of radius {} has room",
                                               3 * navlimit::kAgentRadius, navlimit::kAgentRadius));
    // The default rise of 1 over a run of 2 in 4 steps gives steps 0.25 high and 0.5 deep.
    float depth = run / static_cast<float>(steps);
    // The navigation mesh samples the ground in cells of 0.25; a cell straddling a step
    // edge sees the step below and the one above, and counts as a ledge when together
    // they rise above the climb. Deep enough steps always keep whole cells between edges.
    if (depth < navlimit::kStepDepth && 2 * step > navlimit::kStep)
        r.Fail(at.path + "/run", fmt::format("gives steps {:.2f} deep; steps over {} high need a depth of {} at least",
                                             depth, navlimit::kStep / 2, navlimit::kStepDepth));
    for (int i = 0; i < steps; ++i) {
        // Solid steps from the foot's height up, so nothing can walk under them.
        float top = step * static_cast<float>(i + 1);
        MapBlock b;
        b.path = at.path;
        b.slot = slot;
        // With those defaults the second step (i = 1) has its top at 0.5, so it is 0.5 high with
        // its centre 0.25 above the foot and 0.75 along the run. The last top equals the full
        // rise.
        b.size = {width, top, depth};
        b.center = foot + Rotated(yaw, {0, top * 0.5f, depth * (static_cast<float>(i) + 0.5f)});
        b.rotation.y = yaw;
        out.push_back(b);
    }
}

// Makes one tilted block. The length is measured along the ground, so the block itself has to be
// longer than that.
void Ramp(JsonReader& r, const At& at, std::vector<MapBlock>& out) {
    if (!r.Object(at, {"type", "position", "yaw", "width", "length", "rise", "thickness", "slot"}))
        return;
    Vector3 foot = r.Vec3(at, "position", {}, true);
    float yaw = r.Number(at, "yaw", 0, -360, 360);
    float width = r.Number(at, "width", 2, 0.05f, 100);
    float length = r.Number(at, "length", 4, 0.05f, 200, true);
    float rise = r.Number(at, "rise", 1, 0.05f, 100, true);
    float thickness = r.Number(at, "thickness", 0.3f, 0.05f, 5);
    float slope = std::atan2(rise, length) * Mathf::Rad2Deg;
    if (slope > navlimit::kSlopeDegrees + 1e-3f)
        r.Fail(at.path + "/rise", fmt::format("makes a slope of {:.1f} degrees; walkable ground is {} at most", slope,
                                              navlimit::kSlopeDegrees));
    if (width < 3 * navlimit::kAgentRadius)
        r.Fail(at.path + "/width", fmt::format("must be at least {} so that an agent of radius {} has room",
                                               3 * navlimit::kAgentRadius, navlimit::kAgentRadius));
    MapBlock b;
    b.path = at.path;
    b.slot = r.String(at, "slot");
    b.rotation = {-slope, yaw, 0}; // pitch up along the ramp, then turn
    // The sloping length: 4 along the ground with a rise of 1 gives about 4.12, at a slope of
    // about 14 degrees.
    b.size = {width, thickness, std::hypot(length, rise)};
    Vector3 normal = Quat::Euler(b.rotation) * Vec3::up;
    // The top face runs from the foot to the top of the rise.
    b.center = foot + Rotated(yaw, {0, rise * 0.5f, length * 0.5f}) - normal * (thickness * 0.5f);
    out.push_back(b);
}

// --- Rules over the whole map ------------------------------------------------------

bool FootprintsOverlap(const MapBlock& a, const MapBlock& b, float margin) {
    // Compares sizes along x and z and ignores rotation, so it is meant for blocks that pass
    // AxisAligned. The margin discounts slight contact: two blocks 2 wide with centres 1.97 apart
    // share only 0.03 and do not count at a margin of 0.05.
    return std::fabs(a.center.x - b.center.x) < (a.size.x + b.size.x) * 0.5f - margin &&
           std::fabs(a.center.z - b.center.z) < (a.size.z + b.size.z) * 0.5f - margin;
}

// Whether an axis-aligned block `k` fills the whole gap between `lower` and `upper` where
// their footprints meet (a plinth between the ground and what stands on the plinth).
bool FillsGap(const MapBlock& k, const MapBlock& lower, const MapBlock& upper) {
    // The block must reach from the top of the lower one to the underside of the upper one, within
    // 0.01.
    if (!k.AxisAligned() || k.center.y - k.size.y * 0.5f > lower.Top().y + 0.01f ||
        k.Top().y < upper.center.y - upper.size.y * 0.5f - 0.01f)
        return false;
    auto span = [](const MapBlock& b, int axis) {
        return std::pair{b.center[axis] - b.size[axis] * 0.5f, b.center[axis] + b.size[axis] * 0.5f};
    };
    // On each axis the shared stretch runs from the larger start to the smaller end. For a lower
    // block from -10 to 10 and an upper one from 0 to 4, the filler must cover 0 to 4. It has to
    // do so alone; two halves side by side do not count.
    for (int axis : {0, 2}) {
        auto [l0, l1] = span(lower, axis);
        auto [u0, u1] = span(upper, axis);
        auto [k0, k1] = span(k, axis);
        if (k0 > std::max(l0, u0) + 0.01f || k1 < std::min(l1, u1) - 0.01f)
            return false;
    }
    return true;
}

// A gap between two stacked blocks is either closed or tall enough to walk through;
// anything between leaves a crawl space that the navigation mesh and the camera hate.
void CheckClearance(JsonReader& r, const std::vector<MapBlock>& blocks) {
    // Visits each pair in both orders, since either block may be the lower one. Barriers take part
    // like any other block.
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t j = 0; j < blocks.size(); ++j) {
            const MapBlock& lower = blocks[i];
            const MapBlock& upper = blocks[j];
            if (i == j || !lower.AxisAligned() || !upper.AxisAligned() || !FootprintsOverlap(lower, upper, 0.05f))
                continue;
            // Negative when the blocks intersect or the pair is the wrong way round; the test
            // below then passes over it.
            float gap = (upper.center.y - upper.size.y * 0.5f) - lower.Top().y;
            // The search for a filler comes last, so the whole list is scanned only for a gap
            // already in the forbidden range. Neither block of the pair can pass as its own
            // filler, because neither spans the gap.
            if (gap > 0.01f && gap < navlimit::kClearance - 1e-4f &&
                std::none_of(blocks.begin(), blocks.end(), [&](const MapBlock& k) { return FillsGap(k, lower, upper); }))
                r.Fail(upper.path, fmt::format("leaves {:.2f} of headroom over the block at {}; a gap is closed or at "
                                               "least {}", gap, lower.path, navlimit::kClearance));
        }
}

bool StandsOn(const MapBlock& b, Vector3 p) {
    // Ramps are ruled out by their pitch and barriers by being invisible, so only flat, drawn tops
    // count as ground.
    if (!b.visible || b.rotation.x != 0 || b.rotation.z != 0 || std::fabs(b.Top().y - p.y) > 1e-3f)
        return false;
    // Undoing the yaw brings the point into the block's own axes, where its half sizes apply. For
    // a block 2 by 10 at the origin with yaw 90, the point (4, 0, 0) becomes (0, 0, 4) and lies
    // inside. Points on the edge count as inside.
    Vector3 local = Rotated(-b.rotation.y, p - b.center);
    return std::fabs(local.x) <= b.size.x * 0.5f && std::fabs(local.z) <= b.size.z * 0.5f;
}

void CheckGroundPoints(JsonReader& r, const MapData& m, const std::string& pointsPath) {
    for (const MapPointList& list : m.points) {
        // Lists with other names are free to hold points at any height.
        bool ground = std::find(std::begin(kGroundPointLists), std::end(kGroundPointLists), list.name) !=
                      std::end(kGroundPointLists);
        if (!ground)
            continue;
        for (size_t i = 0; i < list.points.size(); ++i) {
            Vector3 p = list.points[i].position;
            std::string path = fmt::format("{}/{}/{}", pointsPath, list.name, i);
            // A point at another height gets this message alone; the search for a block beneath it
            // is made only at height 0.
            if (p.y != 0)
                r.Fail(path, "must stand at y = 0: bots and dropped guns appear at height 0");
            else if (std::none_of(m.blocks.begin(), m.blocks.end(), [&](const MapBlock& b) { return StandsOn(b, p); }))
                r.Fail(path, "stands on no block whose top is at y = 0");
        }
    }
}

} // namespace

// Returns null when no list has the name. The pointer leads into the vector, so adding or removing
// lists can invalidate it.
const MapPointList* MapData::FindPoints(std::string_view list) const {
    for (const MapPointList& l : points)
        if (l.name == list)
            return &l;
    return nullptr;
}

// The first match wins, which is why ReadMapData reports volumes that share a name. The pointer
// has the same limits as that of FindPoints.
const MapVolume* MapData::FindVolume(std::string_view volume) const {
    for (const MapVolume& v : volumes)
        if (v.name == volume)
            return &v;
    return nullptr;
}

// The result may be incomplete or hold fallback values after a failure, so the caller has to
// consult the reader before using it.
MapData ReadMapData(JsonReader& r, const At& root, std::string name) {
    MapData m;
    m.name = std::move(name);
    if (!r.Object(root, {"palette", "lighting", "blocks", "generators", "props", "points", "volumes", "offline"}))
        return m;
    m.palette = r.String(root, "palette");
    if (auto l = r.Member(root, "lighting"))
        ReadLighting(r, *l, m.lighting);
    // Hand-placed blocks come first and generated ones follow in order. BuildMap derives names and
    // shades from these positions, so changing the order changes both.
    for (const At& b : r.Array(root, "blocks", true))
        ReadBlock(r, b, m.blocks);
    for (const At& g : r.Array(root, "generators")) {
        // The type is read only from an object. Anything else leaves it empty and ends in the last
        // branch, where r.Object is called just for its check.
        std::string type = g.value->is_object() ? r.String(g, "type") : "";
        if (type == "wall")
            Wall(r, g, m.blocks);
        else if (type == "stairs")
            Stairs(r, g, m.blocks);
        else if (type == "ramp")
            Ramp(r, g, m.blocks);
        else if (!type.empty())
            r.Fail(g.path + "/type", fmt::format("'{}' is not a generator; use wall, stairs or ramp", type));
        else if (!g.value->is_object())
            r.Object(g, {});
    }
    for (const At& p : r.Array(root, "props")) {
        MapProp prop;
        prop.path = p.path;
        if (r.Object(p, {"model", "palette", "position", "yaw", "turn"})) {
            prop.model = r.String(p, "model");
            prop.palette = r.String(p, "palette", false);
            prop.position = r.Vec3(p, "position", {}, true);
            prop.yaw = r.Number(p, "yaw", 0, -360, 360);
            float turn = r.Number(p, "turn", 0, 0, 180);
            // The prop's place in the list, taken before it is added. Malformed props are added
            // too, so it matches the place in the JSON array.
            auto index = static_cast<uint32_t>(m.props.size());
            // Turns the hash into a factor from -1 to 1 in steps of 0.001 and scales it by the
            // allowed turn. With a turn of 10, a remainder of 500 gives -0.5 and so adds -5
            // degrees. The hash depends on the index, so a prop keeps its angle until its place in
            // the list changes.
            prop.yaw += turn * (static_cast<float>(DecorHash(index, 0x5475u) % 2001) / 1000.0f - 1.0f);
        }
        m.props.push_back(prop);
    }
    for (auto& [listName, at] : r.Members(root, "points")) {
        MapPointList list{listName, {}};
        // A value of the wrong type still leaves an empty list under its name.
        if (!at.value->is_array())
            r.Fail(at.path, "must be an array of points");
        else
            for (size_t i = 0; i < at.value->size(); ++i)
                list.points.push_back(ReadPoint(r, {&(*at.value)[i], at.path + "/" + std::to_string(i)}));
        m.points.push_back(std::move(list));
    }
    std::set<std::string> volumeNames;
    for (const At& v : r.Array(root, "volumes")) {
        MapVolume vol;
        if (r.Object(v, {"name", "center", "size", "tag", "layer"})) {
            vol.name = r.String(v, "name");
            if (!volumeNames.insert(vol.name).second)
                r.Fail(v.path + "/name", fmt::format("'{}' names another volume too", vol.name));
            vol.center = r.Vec3(v, "center", {}, true);
            vol.size = r.Vec3(v, "size", vol.size, true, true);
            vol.tag = r.String(v, "tag", false, "Untagged");
            if (!tag::Known(vol.tag))
                r.Fail(v.path + "/tag", fmt::format("names '{}', which is not a tag the game uses", vol.tag));
            std::string layerName = r.String(v, "layer", false, "Ignore Raycast");
            vol.layer = layer::FromName(layerName);
            // An unknown layer is replaced after the report, because a negative number is no layer
            // to hand to a game object. An unknown tag is reported but kept as written.
            if (vol.layer < 0) {
                r.Fail(v.path + "/layer", fmt::format("names '{}', which is not a layer of the collision plan", layerName));
                vol.layer = layer::IgnoreRaycast;
            }
        }
        m.volumes.push_back(vol);
    }
    if (auto o = r.Member(root, "offline")) {
        // Created before reading so that ReadOffline can fill it in place. A map without this
        // member leaves the optional empty.
        m.offline.emplace();
        ReadOffline(r, *o, *m.offline);
    }
    CheckClearance(r, m.blocks);
    CheckGroundPoints(r, m, root.path + "/points");
    return m;
}

} // namespace bf
