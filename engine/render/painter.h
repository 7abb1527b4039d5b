#pragma once
// Turns shapes, lines and text into triangles for a GraphicsDevice. Every call takes the
// transform from its own coordinates to window pixels.
#include "engine/render/affine2.h"
#include "engine/render/graphics_device.h"
#include "engine/render/sprite.h"
#include "engine/render/text_layout.h"

#include <vector>

namespace Duskreach::Engine {

class Painter {
public:
    explicit Painter(GraphicsDevice& device) : device_(&device), drawsPixels_(device.drawsPixels()) {}
    GraphicsDevice& device() const { return *device_; }
    // False on a device that shows nothing: every call below then returns at once, and callers
    // may skip working out what they would draw.
    bool drawsPixels() const { return drawsPixels_; }

    // A shape filling the box [min, max] of local coordinates.
    // shapeParameter: a ring's band share of the radius, or a sector's opening in degrees.
    void FillShape(Shape shape, Vec2 min, Vec2 max, const Affine2& toPixels, Color color, float shapeParameter = 0.25f);
    // A sprite's shape at its pivot in the given fill and outline colours (the sprite's own
    // colours are not used here: callers shade them first).
    void DrawSprite(const Sprite& sprite, const Affine2& toPixels, Color fill, Color outline, Vec2 sizeOverride = {});
    // The same at a size and pivot of the caller's (an interface image fitting its rectangle).
    void DrawSprite(const Sprite& sprite, const Affine2& toPixels, Color fill, Color outline, Vec2 size, Vec2 pivot);
    void FillRect(Vec2 min, Vec2 max, const Affine2& toPixels, Color color);
    // Per-corner colours, corners in order around the quad.
    void FillQuad(const Vec2 corners[4], const Color colors[4], const Affine2& toPixels);
    // A convex polygon, filled as a fan.
    void FillConvex(const Vec2* points, int count, const Affine2& toPixels, Color color);
    // Part of an ellipse between two angles (degrees, counter-clockwise from +x), for radial fills.
    void FillPie(Vec2 center, Vec2 radii, float fromDegrees, float toDegrees, const Affine2& toPixels, Color color);
    // A disc fading from its centre colour to its edge colour (lights, glows).
    void FillRadialGradient(Vec2 center, float radius, Color inner, Color outer, const Affine2& toPixels);
    // A polyline with a width and colour per point (widths in local units).
    void Polyline(const Vec2* points, int count, const float* widths, const Color* colors, const Affine2& toPixels,
                  bool loop = false);
    // A laid-out text; the layout's pixel box maps through layoutToScreen.
    void DrawText(const TextLayout& layout, const Affine2& layoutToScreen, Color tint);
    // A raw textured quad: the image's [0,w]x[0,h] pixels through imageToScreen.
    void DrawImage(const TextImage& image, const Affine2& imageToScreen, Color tint);

private:
    void Emit(TextureId texture = 0);
    // Room for count more vertices of the shape being built.
    Vertex* Room(int count);
    void Tri(Vec2 a, Vec2 b, Vec2 c, Rgba8 ca, Rgba8 cb, Rgba8 cc, Vec2 ua = {}, Vec2 ub = {}, Vec2 uc = {});
    int Segments(float radiusPixels) const;

    GraphicsDevice* device_;
    bool drawsPixels_;
    // The shape being built: the first used_ vertices. Kept between shapes and frames, so that
    // building one allocates only while the largest shape so far grows.
    std::vector<Vertex> scratch_;
    std::size_t used_ = 0;
    std::vector<Vec2> points_;
    std::vector<Vec2> left_, right_;  // a polyline's two edges
};

}  // namespace Duskreach::Engine
