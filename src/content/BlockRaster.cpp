/*
 * Draws block models and maps into RGBA images on the CPU. RasterModel and RasterMap gather
 * coloured world-space triangles, and Draw fits them to the picture, shades each face and fills a
 * double-size Canvas through a depth buffer. The outline has to follow the fills because it reads
 * the depth they leave, and markers come last so that nothing covers them. Averaging down then
 * gives the final image, which also carries the matrix from world to pixels.
 */
#include "content/BlockRaster.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>
#include <stb_image_write.h>

#include "content/ContentLibrary.h"
#include "content/DecorHash.h"
#include "content/ModelParts.h"
#include "platform/render/Mesh.h"
#include "platform/ui/UIDrawList.h"

namespace bf {

namespace {

constexpr int kSupersample = 2; // drawn at twice the size, then averaged down

struct Triangle {
    Vector3 a, b, c; // world
    Color color;
};

void AppendPrimitive(std::vector<Triangle>& out, PrimitiveType type, const Matrix4& m, Color color) {
    const Mesh& mesh = *Mesh::Primitive(type);
    // Testing i + 2 drops an incomplete last triple and avoids the unsigned wrap that size() - 2
    // would give on an empty mesh.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        auto p = [&](size_t k) { return Vector3(m * Vector4(mesh.vertices[mesh.indices[i + k]].position, 1)); };
        out.push_back({p(0), p(1), p(2), color});
    }
}

void AppendModel(std::vector<Triangle>& out, const ContentLibrary& library, const BlockModel& model,
                 std::string_view palette, const Matrix4& base) {
    std::vector<PlacedPart> parts;
    CollectParts(library, model, palette, base, parts);
    for (const PlacedPart& p : parts)
        AppendPrimitive(out, PrimitiveOf(p.part->shape), p.matrix, p.color);
}

// World to view: x right and y up on the picture, z toward the viewer. Built from axes
// rather than a look-at, since the world's axes are left-handed (x right, y up, z forward).
Matrix4 AxesView(Vector3 right, Vector3 up, Vector3 toViewer) {
    // glm indexes a matrix by column first, so this writes each axis into a row, and multiplying a
    // point gives its dot product with each axis. In the Side view a point at world z = 2 lands at
    // picture x = 2.
    Matrix4 m(1);
    for (int i = 0; i < 3; ++i) {
        m[i][0] = right[i];
        m[i][1] = up[i];
        m[i][2] = toViewer[i];
    }
    return m;
}

Matrix4 ViewOf(RasterView view) {
    switch (view) {
    case RasterView::Side: return AxesView(Vec3::forward, Vec3::up, Vec3::left);
    case RasterView::Top: return AxesView(Vec3::right, Vec3::forward, Vec3::up);
    case RasterView::ThreeQuarter: {
        Vector3 toViewer = glm::normalize(Vector3(-1, 1.1f, -1)); // from the south-west, above
        // Takes out of world up the share that lies along the view direction, which leaves an up
        // axis at right angles to it. The right axis (1, 0, -1) is already perpendicular to both.
        Vector3 up = glm::normalize(Vec3::up - toViewer * glm::dot(Vec3::up, toViewer));
        return AxesView(glm::normalize(Vector3(1, 0, -1)), up, toViewer);
    }
    }
    return Matrix4(1);
}

class Canvas {
public:
    // Each pixel starts at depth 1e30, which Covered takes as empty because it tests for less than
    // 1e29.
    Canvas(int w, int h, Color background) : w_(w), h_(h), color_(size_t(w) * h, background), depth_(size_t(w) * h, 1e30f) {}

    // Fills the triangle already in pixel space (x right, y down, z depth: smaller nearer).
    void Fill(Vector3 a, Vector3 b, Vector3 c, Color color) {
        // This is twice the signed area, and its sign follows the winding. Dividing the edge
        // values by it makes the weights positive inside for either winding, so triangles are
        // drawn from both sides.
        float area = Edge(a, b, c);
        // A triangle seen edge-on covers no pixels and would cause a division by zero below.
        if (std::fabs(area) < 1e-8f)
            return;
        // The bounding box is clipped to the canvas, since a negative margin lets triangles reach
        // past the picture.
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        int x1 = std::min(w_ - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        int y1 = std::min(h_ - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                Vector3 p{x + 0.5f, y + 0.5f, 0};
                float wa = Edge(b, c, p) / area, wb = Edge(c, a, p) / area, wc = Edge(a, b, p) / area;
                // A weight of exactly 0 counts as inside, so two triangles that share an edge
                // leave no gap along it.
                if (wa < 0 || wb < 0 || wc < 0)
                    continue;
                float z = wa * a.z + wb * b.z + wc * c.z;
                size_t i = size_t(y) * w_ + x;
                // On equal depth the triangle drawn first keeps the pixel.
                if (z < depth_[i]) {
                    depth_[i] = z;
                    color_[i] = color;
                }
            }
    }
    bool Covered(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_ && depth_[size_t(y) * w_ + x] < 1e29f; }
    Color& at(int x, int y) { return color_[size_t(y) * w_ + x]; }
    // Paints over whatever is there, without reading or writing depth.
    void Dot(float cx, float cy, float r, Color c) {
        for (int y = std::max(0, int(cy - r)); y <= std::min(h_ - 1, int(cy + r)); ++y)
            for (int x = std::max(0, int(cx - r)); x <= std::min(w_ - 1, int(cx + r)); ++x)
                if ((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy) <= r * r)
                    at(x, y) = c;
    }
    // One-pixel dark edge around everything covered.
    void Outline(Color edge) {
        // Covered looks at depth, not colour, so edge pixels never count as covered and the edge
        // cannot grow as the scan moves on. Only the four direct neighbours are tested; a pixel
        // that touches the shape just at a corner stays as it was.
        std::vector<Color> out = color_;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if (!Covered(x, y) && (Covered(x - 1, y) || Covered(x + 1, y) || Covered(x, y - 1) || Covered(x, y + 1)))
                    out[size_t(y) * w_ + x] = edge;
        color_ = std::move(out);
    }
    RasterImage Downsampled(int factor) const {
        RasterImage img;
        img.width = w_ / factor;
        img.height = h_ / factor;
        img.rgba.resize(size_t(img.width) * img.height * 4);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                float sum[4] = {0, 0, 0, 0};
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx) {
                        const Color& c = color_[size_t(y * factor + dy) * w_ + x * factor + dx];
                        // Premultiplied, so that clear pixels do not darken edges.
                        sum[0] += c.r * c.a, sum[1] += c.g * c.a, sum[2] += c.b * c.a, sum[3] += c.a;
                    }
                uint8_t* px = &img.rgba[(size_t(y) * img.width + x) * 4];
                float a = sum[3] / float(factor * factor);
                // Dividing by the summed alpha undoes the premultiplication. One opaque red pixel
                // among three clear ones gives red 1 / 1 = 255 and alpha 1 / 4 = 64, a pure but
                // faint red. A fully clear block has no alpha to divide by and becomes 0.
                for (int k = 0; k < 3; ++k)
                    px[k] = static_cast<uint8_t>(std::lround(std::clamp(sum[3] > 0 ? sum[k] / sum[3] : 0.0f, 0.0f, 1.0f) * 255));
                px[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
            }
        return img;
    }

private:
    static float Edge(Vector3 a, Vector3 b, Vector3 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }
    int w_, h_;
    std::vector<Color> color_;
    std::vector<float> depth_;
};

// The cap is needed because the Top view's factor goes up to 1.1. Alpha is left alone.
Color Shade(Color c, float f) { return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), c.a}; }

struct Framing {
    Matrix4 view;
    Vector2 offset;
    float scale;
    int w, h;
    // The view, then x and y scaled into pixels with y flipped and z turned into depth.
    Matrix4 ToPixelMatrix() const {
        // offset is the view-space point at the picture's lower left corner, so x becomes (x -
        // offset.x) * scale and y becomes h - (y - offset.y) * scale. Negating z makes nearer
        // points smaller, as the depth test in Fill expects.
        Matrix4 m(1.0f);
        m[0][0] = scale;
        m[1][1] = -scale;
        m[2][2] = -1;
        m[3] = Vector4(-offset.x * scale, h + offset.y * scale, 0, 1);
        return m * view;
    }
    Vector3 ToPixel(Vector3 world) const { return Vector3(ToPixelMatrix() * Vector4(world, 1)); }
};

// Fits every triangle into the picture, keeping proportions, centred.
Framing Frame(const std::vector<Triangle>& tris, const RasterOptions& o, int w, int h) {
    Framing f{ViewOf(o.view), {0, 0}, 1, w, h};
    Vector2 lo(1e30f), hi(-1e30f);
    for (const Triangle& t : tris)
        for (Vector3 p : {t.a, t.b, t.c}) {
            Vector2 v = Vector2(f.view * Vector4(p, 1));
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
    // The lower bound keeps a flat or single-point extent from dividing by zero.
    Vector2 size = glm::max(hi - lo, Vector2(1e-4f));
    float usable = 1 - 2 * o.margin;
    // The tighter axis decides. For a 512 by 256 canvas, margin 0.06 and an extent of 2 by 0.5,
    // the candidates are 450.56 / 2 = 225.28 and 225.28 / 0.5 = 450.56, so 225.28 is used.
    f.scale = std::min(w * usable / size.x, h * usable / size.y);
    Vector2 centre = (lo + hi) * 0.5f;
    f.offset = centre - Vector2(w, h) * 0.5f / f.scale;
    return f;
}

RasterImage Draw(const std::vector<Triangle>& tris, const RasterOptions& o, float heightLo, float heightHi,
                 const std::vector<std::pair<Vector3, Color>>& markers) {
    int w = o.width * kSupersample, h = o.height * kSupersample;
    Canvas canvas(w, h, o.background);
    // With nothing to fit there is no frame: the result is plain background, without markers, and
    // worldToPixel stays the identity.
    if (tris.empty())
        return canvas.Downsampled(kSupersample);
    Framing f = Frame(tris, o, w, h);
    const Vector3 light = glm::normalize(Vector3(-0.45f, 0.8f, -0.35f));
    for (const Triangle& t : tris) {
        Vector3 n = glm::cross(t.b - t.a, t.c - t.a);
        // A triangle without area has no direction, and normalizing its zero normal would give
        // NaN.
        if (glm::length(n) < 1e-12f)
            continue;
        n = glm::normalize(n);
        // Faces turned away from the light keep 0.55, and one facing it squarely reaches 1.
        float lit = 0.55f + 0.45f * std::max(0.0f, glm::dot(n, light));
        if (o.view == RasterView::Top) {
            // Height reads as lightness: low ground dark, roofs bright.
            float y = std::max({t.a.y, t.b.y, t.c.y});
            // This replaces the light rather than adding to it. With heights from 0 to 4, a
            // triangle reaching y = 1 gets k = 0.25 and a factor of 0.725. RasterModel passes 0
            // for both heights, so its Top view is evenly bright.
            float k = heightHi > heightLo ? (y - heightLo) / (heightHi - heightLo) : 1;
            lit = 0.6f + 0.5f * std::clamp(k, 0.0f, 1.0f);
        }
        canvas.Fill(f.ToPixel(t.a), f.ToPixel(t.b), f.ToPixel(t.c), Shade(t.color, lit));
    }
    if (o.outline)
        canvas.Outline({0.08f, 0.08f, 0.09f, 1});
    for (const auto& [p, c] : markers) {
        Vector3 px = f.ToPixel(p);
        // The black disc has a radius of 7 canvas pixels and the coloured one 5, which leaves a
        // ring one picture pixel wide after averaging.
        canvas.Dot(px.x, px.y, 3.5f * kSupersample, {0, 0, 0, 1});
        canvas.Dot(px.x, px.y, 2.5f * kSupersample, c);
    }
    RasterImage image = canvas.Downsampled(kSupersample);
    Matrix4 down(1.0f);
    // The frame was fitted to the double-size canvas, so x and y are halved to match the final
    // picture: canvas pixel 300 becomes 150. Depth keeps its scale.
    down[0][0] = down[1][1] = 1.0f / kSupersample;
    image.worldToPixel = down * f.ToPixelMatrix();
    return image;
}

} // namespace

// Coordinates are not checked; they must lie within width and height.
Color RasterImage::At(int x, int y) const {
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool RasterImage::WritePng(const std::string& path) const {
    if (width <= 0 || height <= 0 || !stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        spdlog::error("RasterImage: could not write '{}'", path);
        return false;
    }
    return true;
}

void RasterImage::CopyTo(UIImage& image) const {
    image.width = width;
    image.height = height;
    image.channels = 4;
    image.pixels.resize(rgba.size());
    // The UI image starts at the bottom row, so the rows are copied in reverse: with height 3, its
    // row 0 comes from row 2 here.
    for (int y = 0; y < height; ++y)
        std::copy_n(&rgba[size_t(height - 1 - y) * width * 4], size_t(width) * 4, &image.pixels[size_t(y) * width * 4]);
    image.version++;
}

RasterImage RasterModel(const ContentLibrary& library, const BlockModel& model, const RasterOptions& options,
                        std::string_view palette) {
    std::vector<Triangle> tris;
    AppendModel(tris, library, model, palette, Matrix4(1));
    return Draw(tris, options, 0, 0, {});
}

RasterImage RasterMap(const ContentLibrary& library, const MapData& map, const RasterOptions& options) {
    std::vector<Triangle> tris;
    // If no block is visible, lo stays above hi, and Draw then falls back to even brightness.
    float lo = 1e30f, hi = -1e30f;
    for (size_t i = 0; i < map.blocks.size(); ++i) {
        const MapBlock& b = map.blocks[i];
        if (!b.visible)
            continue;
        // The shade depends on the block's index in the whole list, hidden blocks included, so
        // toggling a block's visibility does not recolour the others.
        Color c = Jittered(library.SlotColor(map.palette, b.slot), JitterStep(static_cast<uint32_t>(i)));
        AppendPrimitive(tris, PrimitiveType::Cube, ComposeMatrix(b.center, b.rotation, b.size), c);
        // Block tops alone set the height range. A prop that rises above them is clamped to the
        // brightest shade.
        lo = std::min(lo, b.Top().y);
        hi = std::max(hi, b.Top().y);
    }
    for (const MapProp& p : map.props)
        if (const BlockModel* m = library.FindModel(p.model))
            AppendModel(tris, library, *m, p.palette, ComposeMatrix(p.position, {0, p.yaw, 0}, Vec3::one));
    std::vector<std::pair<Vector3, Color>> markers;
    if (options.markers) {
        const Color team1{0.25f, 0.55f, 1, 1}, team2{1, 0.3f, 0.25f, 1}, other{1, 1, 1, 1}, offline{0.95f, 0.8f, 0.2f, 1};
        for (const MapPointList& l : map.points)
            for (const MapPoint& p : l.points)
                markers.push_back({p.position, l.name == "ListSpawnTeam1" ? team1 : l.name == "ListSpawnTeam2" ? team2 : other});
        for (const MapVolume& v : map.volumes)
            markers.push_back({v.center, {0.3f, 0.9f, 0.4f, 1}});
        if (map.offline) {
            for (const MapPoint& p : map.offline->protect)
                markers.push_back({p.position, offline});
            for (const MapPoint& p : map.offline->captives)
                markers.push_back({p.position, offline});
            for (const MapSpawner& s : map.offline->spawners)
                markers.push_back({s.spawn.position, {0.7f, 0.3f, 0.9f, 1}});
        }
    }
    return Draw(tris, options, lo, hi, markers);
}

} // namespace bf
