/*
 * Turns circle, box, capsule and polygon settings into ShapePiece lists. Setters store the new
 * value and call MarkShapeChanged, which tells the Collider base that the old pieces no longer
 * fit; BuildShape then appends fresh ones to out without clearing it. The offset is held by the
 * base and is not added to the pieces here.
 */
#include "engine/physics/shape_colliders.h"

#include "engine/core/log.h"
#include "engine/core/object.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Engine {

CircleCollider::CircleCollider(CircleColliderDef def)
    : Collider(def.isTrigger, def.offset, def.material), radius_(def.radius) {}

std::unique_ptr<Component> CircleCollider::Clone() const {
    // The def is filled by position, so the order of values must follow the order of the struct's
    // fields.
    return std::make_unique<CircleCollider>(CircleColliderDef{radius_, offset(), isTrigger(), material()});
}

void CircleCollider::SetRadius(float radius) {
    // Setting the same value again marks nothing, so it costs no rebuild.
    if (radius_ == radius) return;
    radius_ = radius;
    MarkShapeChanged();
}

void CircleCollider::BuildShape(std::vector<ShapePiece>& out) const { out.push_back(ShapePiece::Circle({}, radius_)); }

BoxCollider::BoxCollider(BoxColliderDef def) : Collider(def.isTrigger, def.offset, def.material), size_(def.size) {}

std::unique_ptr<Component> BoxCollider::Clone() const {
    return std::make_unique<BoxCollider>(BoxColliderDef{size_, offset(), isTrigger(), material()});
}

void BoxCollider::SetSize(Vec2 size) {
    if (size_ == size) return;
    size_ = size;
    MarkShapeChanged();
}

void BoxCollider::BuildShape(std::vector<ShapePiece>& out) const { out.push_back(ShapePiece::Box({}, size_)); }

CapsuleCollider::CapsuleCollider(CapsuleColliderDef def)
    : Collider(def.isTrigger, def.offset, def.material), size_(def.size), direction_(def.direction) {}

std::unique_ptr<Component> CapsuleCollider::Clone() const {
    return std::make_unique<CapsuleCollider>(CapsuleColliderDef{size_, direction_, offset(), isTrigger(), material()});
}

void CapsuleCollider::SetSize(Vec2 size) {
    if (size_ == size) return;
    size_ = size;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    if (direction_ == direction) return;
    direction_ = direction;
    MarkShapeChanged();
}

// Builds two end circles and a box between them. A vertical 0.5 x 1 capsule gives r = 0.25 and
// half = 0.25: circles at y = 0.25 and -0.25, and a 0.5 x 0.5 box in the middle.
void CapsuleCollider::BuildShape(std::vector<ShapePiece>& out) const {
    bool vertical = direction_ == CapsuleDirection::Vertical;
    // The absolute value lets a negative size build the same capsule as a positive one.
    float across = std::fabs(vertical ? size_.x : size_.y);
    float along = std::fabs(vertical ? size_.y : size_.x);
    float r = across * 0.5f;
    // A capsule shorter than it is wide is a circle.
    float half = std::max(0.f, along * 0.5f - r);
    Vec2 axis = vertical ? Vec2{0.f, 1.f} : Vec2{1.f, 0.f};
    if (half <= 0.f) {
        out.push_back(ShapePiece::Circle({}, r));
        return;
    }
    out.push_back(ShapePiece::Circle(axis * half, r));
    out.push_back(ShapePiece::Circle(axis * -half, r));
    out.push_back(ShapePiece::Box({}, vertical ? Vec2{across, 2.f * half} : Vec2{2.f * half, across}));
}

PolygonCollider::PolygonCollider(PolygonColliderDef def)
    : Collider(def.isTrigger, def.offset, def.material), points_(std::move(def.points)) {}

std::unique_ptr<Component> PolygonCollider::Clone() const {
    return std::make_unique<PolygonCollider>(PolygonColliderDef{points_, offset(), isTrigger(), material()});
}

// Unlike the other setters this does not compare first, so every call marks the shape changed.
void PolygonCollider::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    MarkShapeChanged();
}

void PolygonCollider::BuildShape(std::vector<ShapePiece>& out) const {
    const auto n = static_cast<int>(points_.size());
    // Too few points add no piece at all, which leaves the collider without a shape.
    if (n < 3) {
        Log::Warning("PolygonCollider on '{}' has {} points; it needs at least 3.", object().name(), n);
        return;
    }
    // Fans from the first point: exact for the convex outlines this collider takes.
    for (int start = 1; start < n - 1; start += ShapePiece::kMaxPoints - 2) {
        // Each piece repeats point 0 and the last point of the piece before, so no gap opens
        // between them. With 10 points and 8 per piece, the first takes 0 to 7 and the second
        // takes 0, 7, 8 and 9.
        ShapePiece p;
        p.kind = ShapePiece::Kind::Polygon;
        p.points[0] = points_[0];
        p.count = 1;
        for (int i = start; i < n && p.count < ShapePiece::kMaxPoints; ++i)
            p.points[static_cast<std::size_t>(p.count++)] = points_[static_cast<std::size_t>(i)];
        out.push_back(p);
    }
}

}  // namespace Duskreach::Engine
