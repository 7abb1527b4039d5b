#pragma once
// The plain collider shapes: circle, box, capsule and convex polygon. Sizes are in the
// object's local space and scale with it (a circle by the larger axis of the scale).
#include "engine/physics/collider.h"

#include <memory>
#include <vector>

namespace Duskreach::Engine {

struct CircleColliderDef {
    float radius = 0.5f;
    Vec2 offset{};
    bool isTrigger = false;
    PhysicsMaterial material{};
};

class CircleCollider : public Collider {
public:
    explicit CircleCollider(CircleColliderDef def = {});
    std::unique_ptr<Component> Clone() const override;
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void BuildShape(std::vector<ShapePiece>& out) const override;

private:
    float radius_;
};

struct BoxColliderDef {
    Vec2 size{1.f, 1.f};
    Vec2 offset{};
    bool isTrigger = false;
    PhysicsMaterial material{};
};

class BoxCollider : public Collider {
public:
    explicit BoxCollider(BoxColliderDef def = {});
    std::unique_ptr<Component> Clone() const override;
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

protected:
    void BuildShape(std::vector<ShapePiece>& out) const override;

private:
    Vec2 size_;
};

enum class CapsuleDirection { Vertical, Horizontal };

struct CapsuleColliderDef {
    // The full extent; the rounded ends take the smaller side as their diameter.
    Vec2 size{0.5f, 1.f};
    CapsuleDirection direction = CapsuleDirection::Vertical;
    Vec2 offset{};
    bool isTrigger = false;
    PhysicsMaterial material{};
};

class CapsuleCollider : public Collider {
public:
    explicit CapsuleCollider(CapsuleColliderDef def = {});
    std::unique_ptr<Component> Clone() const override;
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);
    CapsuleDirection direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction);

protected:
    void BuildShape(std::vector<ShapePiece>& out) const override;

private:
    Vec2 size_;
    CapsuleDirection direction_;
};

struct PolygonColliderDef {
    // A convex outline; more than 8 points are split into fans of at most 8.
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    Vec2 offset{};
    bool isTrigger = false;
    PhysicsMaterial material{};
};

class PolygonCollider : public Collider {
public:
    explicit PolygonCollider(PolygonColliderDef def = {});
    std::unique_ptr<Component> Clone() const override;
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

protected:
    void BuildShape(std::vector<ShapePiece>& out) const override;

private:
    std::vector<Vec2> points_;
};

}  // namespace Duskreach::Engine
