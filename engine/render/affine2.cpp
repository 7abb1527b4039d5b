#include "engine/render/affine2.h"

#include "engine/core/object.h"

#include <cmath>

namespace Duskreach::Engine {

Affine2 Affine2::Inverse() const {
    float det = Determinant();
    if (std::fabs(det) < 1e-12f) return Identity();
    float inv = 1.f / det;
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
    Vec3 s = object.localScale();
    Affine2 local = Affine2::TRS(object.localPosition().xy(), object.localRotationZ(), {s.x, s.y});
    return object.parent() ? WorldMatrix(*object.parent()) * local : local;
}

}  // namespace Duskreach::Engine
