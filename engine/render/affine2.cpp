/*
 * Builds and inverts 2D transforms, and climbs an object's parent chain to find its world
 * transform. Results are kept on the objects as six floats, so a later call that finds them skips
 * the climb.
 */
#include "engine/render/affine2.h"

#include "engine/core/object.h"

#include <cmath>

namespace Duskreach::Engine {

Affine2 Affine2::Inverse() const {
    float det = Determinant();
    // The determinant is a squared scale: a uniform scale below 0.000001 counts as singular.
    if (std::fabs(det) < 1e-12f) return Identity();
    float inv = 1.f / det;
    // The linear part is inverted first; sending the old translation through it and negating gives
    // the new one.
    Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0.f, 0.f};
    Vec2 t = r.ApplyVector({tx, ty});
    r.tx = -t.x;
    r.ty = -t.y;
    return r;
}

float Affine2::AverageScale() const { return std::sqrt(std::fabs(Determinant())); }

namespace {
// Most objects are not turned: cos 0 is 1 and sin of a zero is that zero (its sign kept), so
// the shortcut gives exactly what the library would.
void CosSin(float radians, float& cs, float& sn) {
    if (radians == 0.f) {
        cs = 1.f;
        sn = radians;
        return;
    }
    cs = std::cos(radians);
    sn = std::sin(radians);
}
}  // namespace

Affine2 Affine2::Rotate(float degrees) {
    float cs, sn;
    CosSin(degrees * kDegToRad, cs, sn);
    return {cs, sn, -sn, cs, 0.f, 0.f};
}

Affine2 Affine2::TRS(Vec2 t, float degrees, Vec2 s) {
    float cs, sn;
    CosSin(degrees * kDegToRad, cs, sn);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Affine2 WorldMatrix(const Object& object) {
    float kept[6];
    if (object.CachedWorldMatrix(kept)) return {kept[0], kept[1], kept[2], kept[3], kept[4], kept[5]};
    Vec3 s = object.localScale();
    Affine2 local = Affine2::TRS(object.localPosition().xy(), object.localRotationZ(), {s.x, s.y});
    // The parent stands on the left, so the local transform acts first.
    Affine2 m = object.parent() ? WorldMatrix(*object.parent()) * local : local;
    const float keep[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    object.CacheWorldMatrix(keep);
    return m;
}

}  // namespace Duskreach::Engine
