#pragma once
// The base of every 2D collider. A collider lives in the simulation while it is enabled on an
// active object. Its shape is given in its object's local space and follows that object's
// transform: it is fixed to the nearest enabled Rigidbody on its object or an ancestor
// (attachedRigidbody), or, without one, to a static body of its own. Its layer and tag are its
// object's.
#include "engine/core/component.h"
#include "engine/core/math.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class b2Body;
class b2Fixture;

namespace Duskreach::Engine {

class Object;
class Rigidbody;
class Physics;

struct PhysicsMaterial {
    float friction = 0.4f;
    float bounciness = 0.f;
};

// One convex piece of a collider's shape, in the collider object's local space.
struct ShapePiece {
    static constexpr int kMaxPoints = 8;
    enum class Kind { Circle, Polygon };
    Kind kind = Kind::Circle;
    Vec2 center{};
    float radius = 0.f;
    std::array<Vec2, kMaxPoints> points{};
    int count = 0;

    static ShapePiece Circle(Vec2 center, float radius);
    // A rectangle of the given size centred on center.
    static ShapePiece Box(Vec2 center, Vec2 size);
};

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    PhysicsMaterial material() const { return material_; }
    void SetMaterial(PhysicsMaterial material);

    // The body this collider moves with, or none for a static collider.
    Rigidbody* attachedRigidbody() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    int layer() const;
    // Increases with every collider made; breaks ties in query and callback order.
    std::uint64_t creationId() const { return creationId_; }
    // Transform position plus offset, in world space; query results are ordered by it.
    Vec2 center() const;
    // In the simulation right now (enabled on an active object).
    bool simulated() const { return registered_; }
    // True when the world point lies inside the collider as the simulation has it.
    bool OverlapPoint(Vec2 point) const;

protected:
    Collider(bool isTrigger, Vec2 offset, PhysicsMaterial material);

    // Appends the convex pieces of the shape, in the object's local space, before scaling.
    virtual void BuildShape(std::vector<ShapePiece>& out) const = 0;
    // Subclasses call this when their geometry changes.
    void MarkShapeChanged();

    void OnEnable() override;
    void OnDisable() override;
    void OnRenewed() override;

private:
    friend class Physics;

    bool isTrigger_;
    Vec2 offset_;
    PhysicsMaterial material_;
    std::uint64_t creationId_;

    bool registered_ = false;
    bool shapeDirty_ = true;
    Physics* physics_ = nullptr;
    Rigidbody* attached_ = nullptr;  // cleared by the physics before that body goes
    b2Body* body_ = nullptr;     // the body the fixtures are on
    b2Body* ownBody_ = nullptr;  // static body used while no rigidbody is attached
    std::vector<b2Fixture*> fixtures_;
    int builtLayer_ = 0;
    const Object* resolvedParent_ = nullptr;  // parent when the attachment was last looked up
    // Pose the shape was built for: relative to the attached body's object, or in the world.
    Vec2 builtPosition_{};
    float builtRotation_ = 0.f;
    Vec2 builtScale_{1.f, 1.f};
    std::uint32_t queryStamp_ = 0;
    std::uint32_t pairRank_ = 0;  // its place in creation order among the simulated colliders
    // The contact hooks no component overrides on an object this collider reports to (its own,
    // then its body's), kept while that object's component list is the one they were found on.
    struct UnheardHooks {
        std::size_t count = 0;
        LifetimeId last{};
        std::uint8_t hooks = 0;
    };
    UnheardHooks unheardHere_, unheardOnBody_;
};

}  // namespace Duskreach::Engine
