#pragma once
// A 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
#include "engine/core/math.h"

namespace Duskreach::Engine {

class Object;

struct Affine2 {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // this after other: (this * other)(p) = this(other(p)).
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float Determinant() const { return a * d - b * c; }
    // A singular transform inverts to the identity rather than to infinities.
    Affine2 Inverse() const;
    // The length a unit vector gets on average; used to size outlines and circles in pixels.
    float AverageScale() const;

    static constexpr Affine2 Identity() { return {}; }
    static constexpr Affine2 Translate(Vec2 t) { return {1.f, 0.f, 0.f, 1.f, t.x, t.y}; }
    static constexpr Affine2 Scale(Vec2 s) { return {s.x, 0.f, 0.f, s.y, 0.f, 0.f}; }
    static Affine2 Rotate(float degrees);
    // Translate * Rotate * Scale, the usual object transform.
    static Affine2 TRS(Vec2 t, float degrees, Vec2 s);
};

// An object's local-to-world transform, through its parent chain.
Affine2 WorldMatrix(const Object& object);

}  // namespace Duskreach::Engine
