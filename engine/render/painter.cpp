/*
 * Turns shapes, sprites, gradients, lines and text into triangles in window pixels and submits
 * them to the device. The drawing methods map their points through the given transform, append
 * triangles to the shared scratch_ buffer with Tri, and finish with Emit, which sends the buffer
 * and rewinds it. A method that adds triangles must emit them before it ends, or they would go out
 * with the next call's texture. On a device that shows nothing, the drawing methods return before
 * building geometry.
 */
#include "engine/render/painter.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Engine {
namespace {
constexpr float kPi = 3.14159265358979f;

Vec2 Perp(Vec2 v) { return {-v.y, v.x}; }
}  // namespace

int Painter::Segments(float radiusPixels) const {
    // A radius of 50 pixels gives 30 segments. Below about 18 pixels the count stays at 10, and
    // above about 107 at 64.
    return std::clamp(static_cast<int>(radiusPixels * 0.6f), 10, 64);
}

// Reserves count vertices after the used_ ones already filled. The buffer grows to at least twice
// its size, starting from 256, so repeated appends seldom reallocate. Growth can move the buffer,
// so the returned pointer is good only until the next call.
inline Vertex* Painter::Room(int count) {
    const std::size_t need = used_ + static_cast<std::size_t>(count);
    if (need > scratch_.size()) scratch_.resize(std::max<std::size_t>({need, scratch_.size() * 2, 256}));
    Vertex* out = scratch_.data() + used_;
    used_ = need;
    return out;
}

inline void Painter::Tri(Vec2 a, Vec2 b, Vec2 c, Rgba8 ca, Rgba8 cb, Rgba8 cc, Vec2 ua, Vec2 ub, Vec2 uc) {
    Vertex* v = Room(3);
    v[0] = {a, ca, ua};
    v[1] = {b, cb, ub};
    v[2] = {c, cc, uc};
}

void Painter::Emit(TextureId texture) {
    if (used_ == 0) return;
    device_->DrawTriangles(scratch_.data(), static_cast<int>(used_), texture);
    // Only the count is reset; the vector keeps its size, so the next shape overwrites the old
    // vertices without allocating.
    used_ = 0;
}

// Builds a fan around points[0], so n points make n - 2 triangles, 4 for a hexagon. The points
// must follow a convex outline in order; on a concave one the fan would spill outside it.
void Painter::FillConvex(const Vec2* points, int count, const Affine2& toPixels, Color color) {
    if (!drawsPixels_) return;
    if (count < 3 || color.a <= 0.f) return;
    Rgba8 c = ToRgba8(color);
    Vec2 first = toPixels.Apply(points[0]);
    Vec2 prev = toPixels.Apply(points[1]);
    for (int i = 2; i < count; ++i) {
        Vec2 next = toPixels.Apply(points[i]);
        Tri(first, prev, next, c, c, c);
        prev = next;
    }
    Emit();
}

void Painter::FillRect(Vec2 min, Vec2 max, const Affine2& toPixels, Color color) {
    if (!drawsPixels_) return;
    // The fan FillConvex makes of these four corners, written out: every tile is one.
    if (color.a <= 0.f) return;
    const Rgba8 c = ToRgba8(color);
    const Vec2 p0 = toPixels.Apply(min), p1 = toPixels.Apply({max.x, min.y});
    const Vec2 p2 = toPixels.Apply(max), p3 = toPixels.Apply({min.x, max.y});
    Tri(p0, p1, p2, c, c, c);
    Tri(p0, p2, p3, c, c, c);
    Emit();
}

void Painter::FillQuad(const Vec2 corners[4], const Color colors[4], const Affine2& toPixels) {
    if (!drawsPixels_) return;
    Vec2 p[4];
    Rgba8 c[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = toPixels.Apply(corners[i]);
        c[i] = ToRgba8(colors[i]);
    }
    // The split runs from corner 0 to corner 2, so with four different colours corner 1 tints only
    // the first triangle and corner 3 only the second.
    Tri(p[0], p[1], p[2], c[0], c[1], c[2]);
    Tri(p[0], p[2], p[3], c[0], c[2], c[3]);
    Emit();
}

void Painter::FillPie(Vec2 center, Vec2 radii, float fromDegrees, float toDegrees, const Affine2& toPixels,
                      Color color) {
    if (!drawsPixels_) return;
    if (color.a <= 0.f || toDegrees == fromDegrees) return;
    float span = toDegrees - fromDegrees;
    float radiusPx = std::max(radii.x, radii.y) * toPixels.AverageScale();
    // Takes the span's share of a full circle's segments, with at least 2. For 90 degrees at 30
    // segments that is 7.5, cut to 7, plus 1 = 8. A negative span just sweeps the other way, hence
    // the absolute value.
    int n = std::max(2, static_cast<int>(Segments(radiusPx) * std::fabs(span) / 360.f) + 1);
    Rgba8 c = ToRgba8(color);
    Vec2 cs = toPixels.Apply(center);
    Vec2 prev;
    for (int i = 0; i <= n; ++i) {
        float a = (fromDegrees + span * i / n) * kPi / 180.f;
        Vec2 p = toPixels.Apply({center.x + std::cos(a) * radii.x, center.y + std::sin(a) * radii.y});
        if (i > 0) Tri(cs, prev, p, c, c, c);
        prev = p;
    }
    Emit();
}

void Painter::FillShape(Shape shape, Vec2 min, Vec2 max, const Affine2& toPixels, Color color, float shapeParameter) {
    if (!drawsPixels_) return;
    const float ringThickness = shapeParameter;
    if (color.a <= 0.f) return;
    if (shape == Shape::Box) {  // most of what is drawn: every tile
        FillRect(min, max, toPixels, color);
        return;
    }
    Vec2 center = (min + max) * 0.5f;
    Vec2 radii = (max - min) * 0.5f;
    float radiusPx = std::max(std::fabs(radii.x), std::fabs(radii.y)) * toPixels.AverageScale();
    points_.clear();
    // A case either leaves a convex outline in points_ for the FillConvex call after the switch,
    // or draws by itself and returns.
    switch (shape) {
        case Shape::Box:
            return;
        case Shape::Triangle:
            points_ = {{center.x, max.y}, {min.x, min.y}, {max.x, min.y}};
            break;
        case Shape::Diamond:
            points_ = {{center.x, max.y}, {max.x, center.y}, {center.x, min.y}, {min.x, center.y}};
            break;
        case Shape::Circle: {
            int n = Segments(radiusPx);
            // Stops before n because that point would repeat the first one; the fan closes without
            // it.
            for (int i = 0; i < n; ++i) {
                float a = 2.f * kPi * i / n;
                points_.push_back({center.x + std::cos(a) * radii.x, center.y + std::sin(a) * radii.y});
            }
            break;
        }
        case Shape::Capsule: {
            bool wide = radii.x >= radii.y;
            // The end caps are half circles of radius r around a and b, and the straight sides
            // appear where the outline passes from one cap to the other. A box 4 wide and 2 high
            // gives r = 1 and centres 1 to each side of the middle.
            float r = wide ? radii.y : radii.x;
            int n = std::max(6, Segments(radiusPx) / 2);
            Vec2 a = wide ? Vec2{max.x - r, center.y} : Vec2{center.x, max.y - r};
            Vec2 b = wide ? Vec2{min.x + r, center.y} : Vec2{center.x, min.y + r};
            // A wide capsule starts with the cap at max.x, from -90 to 90 degrees; a tall one with
            // the cap at max.y, from 0 to 180. The second loop goes on from there, so the outline
            // keeps one direction.
            float start = wide ? -90.f : 0.f;
            for (int i = 0; i <= n; ++i) {
                float ang = (start + 180.f * i / n) * kPi / 180.f;
                points_.push_back({a.x + std::cos(ang) * r, a.y + std::sin(ang) * r});
            }
            for (int i = 0; i <= n; ++i) {
                float ang = (start + 180.f + 180.f * i / n) * kPi / 180.f;
                points_.push_back({b.x + std::cos(ang) * r, b.y + std::sin(ang) * r});
            }
            break;
        }
        case Shape::Sector: {
            // Here the parameter is the full opening angle, centred on the positive x axis: 90
            // spans -45 to 45.
            float half = std::clamp(shapeParameter, 0.f, 360.f) * 0.5f;
            FillPie(center, radii, -half, half, toPixels, color);
            return;
        }
        case Shape::Ring: {
            int n = Segments(radiusPx);
            // The parameter is now a fraction of the radius: 0.25 puts the inner edge at 0.75, and
            // 1 closes the hole. The lower clamp keeps a thin band visible for 0 or less.
            float inner = 1.f - std::clamp(ringThickness, 0.01f, 1.f);
            Rgba8 c = ToRgba8(color);
            Vec2 po, pi;
            for (int i = 0; i <= n; ++i) {
                float ang = 2.f * kPi * i / n;
                Vec2 dir{std::cos(ang) * radii.x, std::sin(ang) * radii.y};
                Vec2 o = toPixels.Apply(center + dir);
                Vec2 in = toPixels.Apply(center + dir * inner);
                if (i > 0) {
                    // A ring is not convex, so it is built as a band, two triangles per step
                    // between the outer and inner edges.
                    Tri(po, o, in, c, c, c);
                    Tri(po, in, pi, c, c, c);
                }
                po = o;
                pi = in;
            }
            Emit();
            return;
        }
    }
    FillConvex(points_.data(), static_cast<int>(points_.size()), toPixels, color);
}

void Painter::DrawSprite(const Sprite& sprite, const Affine2& toPixels, Color fill, Color line, Vec2 sizeOverride) {
    if (!drawsPixels_) return;
    // One non-zero axis is enough to replace the whole size, so an override of (2, 0) draws with
    // height 0, not with the sprite's own height.
    Vec2 size = (sizeOverride.x != 0.f || sizeOverride.y != 0.f) ? sizeOverride : sprite.size;
    DrawSprite(sprite, toPixels, fill, line, size, sprite.pivot);
}

void Painter::DrawSprite(const Sprite& sprite, const Affine2& toPixels, Color fill, Color line, Vec2 size, Vec2 pivot) {
    if (!drawsPixels_) return;
    // Puts the pivot at the local origin: size (2, 4) with pivot (0.5, 0) spans x from -1 to 1 and
    // y from 0 to 4.
    Vec2 min{-pivot.x * size.x, -pivot.y * size.y};
    Vec2 max{(1.f - pivot.x) * size.x, (1.f - pivot.y) * size.y};
    float ow = sprite.outlineWidth;
    // The outline is the same shape, grown and drawn first, so the fill covers its middle and
    // leaves a border. Drawn after the fill, it would hide it. A translucent fill lets the line
    // colour show through.
    if (ow > 0.f && line.a > 0.f) {
        Vec2 grow{ow, ow};
        float thickness = sprite.ringThickness;
        if (sprite.shape == Shape::Ring) {
            // Thickness is relative to the radius, so the grown ring needs a new value for its
            // border to show inside the hole too. With r = 1, thickness 0.25 and ow = 0.05, the
            // hole shrinks from 0.75 to 0.7 and the radius grows to 1.05, giving 1 - 0.7 / 1.05,
            // about 0.33.
            float r = (std::fabs(size.x) + std::fabs(size.y)) * 0.25f;
            float innerR = std::max(0.f, r * (1.f - thickness) - ow);
            thickness = r + ow > 0.f ? 1.f - innerR / (r + ow) : 1.f;
        }
        FillShape(sprite.shape, min - grow, max + grow, toPixels, line,
                  sprite.shape == Shape::Sector ? sprite.sectorDegrees : thickness);
    }
    FillShape(sprite.shape, min, max, toPixels, fill,
              sprite.shape == Shape::Sector ? sprite.sectorDegrees : sprite.ringThickness);
}

void Painter::FillRadialGradient(Vec2 center, float radius, Color inner, Color outer, const Affine2& toPixels) {
    if (!drawsPixels_) return;
    if (inner.a <= 0.f && outer.a <= 0.f) return;
    // A glow fading to nothing on an upright view: one image, the same fade.
    const bool fadesOut = outer.a <= 0.f && outer.r == inner.r && outer.g == inner.g && outer.b == inner.b;
    // With b and c at 0 the view has no rotation or skew, so an upright rectangle covers the glow.
    // Inner and outer must share their rgb because one tint colours the whole image and only its
    // alpha varies.
    if (fadesOut && toPixels.b == 0.f && toPixels.c == 0.f) {
        // A texture of 0 falls through to the fan below.
        if (const TextureId glow = device_->GlowTexture()) {
            const Vec2 c = toPixels.Apply(center);
            const float rx = std::fabs(toPixels.a) * radius, ry = std::fabs(toPixels.d) * radius;
            const Vec2 p0{c.x - rx, c.y - ry}, p1{c.x + rx, c.y - ry}, p2{c.x + rx, c.y + ry}, p3{c.x - rx, c.y + ry};
            const Rgba8 tint = ToRgba8(inner);
            Tri(p0, p1, p2, tint, tint, tint, {0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f});
            Tri(p0, p2, p3, tint, tint, tint, {0.f, 0.f}, {1.f, 1.f}, {0.f, 1.f});
            Emit(glow);
            return;
        }
    }
    int n = Segments(radius * toPixels.AverageScale());
    Rgba8 ci = ToRgba8(inner), co = ToRgba8(outer);
    Vec2 c = toPixels.Apply(center);
    Vec2 prev = toPixels.Apply({center.x + radius, center.y});
    // Running up to n closes the circle, since the last point lands back on the starting one. The
    // device blends from the centre colour to the rim colour across each triangle.
    for (int i = 1; i <= n; ++i) {
        float a = 2.f * kPi * i / n;
        Vec2 p = toPixels.Apply({center.x + std::cos(a) * radius, center.y + std::sin(a) * radius});
        Tri(c, prev, p, ci, co, co);
        prev = p;
    }
    Emit();
}

void Painter::Polyline(const Vec2* points, int count, const float* widths, const Color* colors,
                       const Affine2& toPixels, bool loop) {
    if (!drawsPixels_) return;
    if (count < 2) return;
    // Joints are worked out in pixels with one average scale for the widths, so uneven scaling
    // moves the points but does not make the line thicker in one direction.
    float scale = toPixels.AverageScale();
    points_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) points_[i] = toPixels.Apply(points[i]);
    auto dirAt = [&](int i) {  // direction of the segment from i to i+1
        // The wrap from the last point to the first is reached only when looping.
        int j = (i + 1) % count;
        return (points_[j] - points_[i]).Normalized();
    };
    left_.resize(static_cast<std::size_t>(count));
    right_.resize(static_cast<std::size_t>(count));
    std::vector<Vec2>& left = left_;
    std::vector<Vec2>& right = right_;
    for (int i = 0; i < count; ++i) {
        bool hasPrev = loop || i > 0;
        bool hasNext = loop || i < count - 1;
        Vec2 dPrev = hasPrev ? dirAt((i - 1 + count) % count) : Vec2{};
        Vec2 dNext = hasNext ? dirAt(i) : Vec2{};
        Vec2 n;
        float half = widths[i] * scale * 0.5f;
        if (hasPrev && hasNext) {
            Vec2 m = (dPrev + dNext).Normalized();
            // When the path doubles back, the two directions cancel and leave no middle one, so
            // the next segment's direction stands in.
            if (m.SqrMagnitude() < 1e-6f) m = dNext;
            n = Perp(m);
            // This is the cosine of half the turn. Dividing by it keeps both segments at full
            // width through the corner: a 90 degree turn gives about 0.707, so the offset grows to
            // 1.41 times half. From 0.25 down it is held at 4 times half, where a sharp turn would
            // otherwise throw out a long spike.
            float cosHalf = Vec2::Dot(n, Perp(dNext));
            float miter = cosHalf > 0.25f ? half / cosHalf : half * 4.f;  // keep sharp corners bounded
            n = n * miter;
        } else {
            // An end of an open line has one neighbour, so it is cut square to that segment.
            n = Perp(hasNext ? dNext : dPrev) * half;
        }
        left[i] = points_[i] + n;
        right[i] = points_[i] - n;
    }
    // A loop adds the segment from the last point back to the first: 4 points make 4 segments, not
    // 3. Neighbouring segments share the edge points at their joint, so no gap opens there.
    int segments = loop ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        int j = (i + 1) % count;
        Rgba8 ci = ToRgba8(colors[i]), cj = ToRgba8(colors[j]);
        Tri(left[i], left[j], right[j], ci, cj, cj);
        Tri(left[i], right[j], right[i], ci, cj, ci);
    }
    Emit();
}

void Painter::DrawImage(const TextImage& image, const Affine2& toPixels, Color tint) {
    if (!drawsPixels_) return;
    if (!image.texture || image.width <= 0 || tint.a <= 0.f) return;
    float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    // One local unit is one image pixel, with the image's corner at the local origin; any scaling
    // comes from toPixels.
    Vec2 p0 = toPixels.Apply({0.f, 0.f}), p1 = toPixels.Apply({w, 0.f});
    Vec2 p2 = toPixels.Apply({w, h}), p3 = toPixels.Apply({0.f, h});
    Rgba8 c = ToRgba8(tint);
    Tri(p0, p1, p2, c, c, c, {0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f});
    Tri(p0, p2, p3, c, c, c, {0.f, 0.f}, {1.f, 1.f}, {0.f, 1.f});
    Emit(image.texture);
}

void Painter::DrawText(const TextLayout& layout, const Affine2& layoutToScreen, Color tint) {
    if (!drawsPixels_) return;
    for (const auto& run : layout.runs) {
        Color c{run.color.r * tint.r, run.color.g * tint.g, run.color.b * tint.b, run.color.a * tint.a};
        // Skipping here spares the device from making a text image that DrawImage would then drop.
        if (c.a <= 0.f) continue;
        TextImage img = device_->RenderText(layout.face, layout.pixelSize, run.text);
        // The run's offset is in layout units, so it is applied before the layout's own transform.
        // Each run drawn is a separate submission, as it has its own texture.
        DrawImage(img, layoutToScreen * Affine2::Translate(run.position), c);
    }
}

}  // namespace Duskreach::Engine
