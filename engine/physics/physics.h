#pragma once
// The 2D physics service: World::GetService<Physics>(). It steps the simulation once per fixed
// step (0.02 s), after the components' FixedTick and the routines' physics segment (so a
// MovePosition from either lands in the same step), then reports contacts.
//
// Callbacks. A pair of colliders reports when their layers collide and at least one of them
// has a Rigidbody. A pair with a trigger gets OnTriggerEnter on the step it starts to overlap,
// OnTriggerStay on every later step while it overlaps (sleeping bodies included) and
// OnTriggerExit on the step it stops; two solid colliders get OnCollisionEnter and
// OnCollisionExit when they start and stop touching. Disabling or destroying a collider, or
// deactivating its object, ends its pairs at once with an exit. Each side's callback goes to
// the enabled components of the collider's object and, when the collider sits on a child of
// its body, of the body's object too; `other` is the other side's collider. Per step: trigger
// exits, collision exits, trigger enters, collision enters, trigger stays, each group ordered
// by the pair's creation ids.
//
// Queries. Every query takes a layer mask and sees triggers while queriesHitTriggers is set.
// Overlap results come nearest first by the distance from the query point to the collider's
// center(), ties by creation id; a full buffer drops the farthest. Cast results come by
// distance along the cast, ties by creation id. A ray that starts inside a collider does not hit
// it; a circle cast that starts overlapping one hits it at distance 0. Casts without a
// distance reach kUnboundedDistance. Queries see moves made by code after the next physics
// step or SyncTransforms().
#include "engine/physics/layer_mask.h"
#include "engine/core/math.h"
#include "engine/core/service.h"

#include <memory>
#include <span>
#include <vector>

namespace Duskreach::Engine {

class World;
class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    // Where the cast touches the collider, and the collider's surface normal there.
    Vec2 point{};
    Vec2 normal{};
    float distance = 0.f;
    // distance / the cast's length.
    float fraction = 0.f;
    // The centre of the cast circle at the hit (the point for a ray).
    Vec2 centroid{};

    explicit operator bool() const { return collider != nullptr; }
    Rigidbody* rigidbody() const;
};

class Physics : public Service {
public:
    static constexpr int kOrder = 200;
    static constexpr float kUnboundedDistance = 1000.f;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit Physics(World& world);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    int order() const override { return kOrder; }
    void FixedStep() override;
    // The same bodies and shapes in a new simulation, made again in the order they were first
    // made, with their velocities: the solver's contact order and the broadphase then owe nothing
    // to what the world held and dropped before.
    void OnBeatsRestarted() override;

    // Zero by default: the game is seen from above.
    Vec2 gravity() const;
    void SetGravity(Vec2 gravity);
    bool queriesHitTriggers = true;

    // Overlap queries.
    int OverlapCircle(Vec2 center, float radius, std::span<Collider*> results,
                      LayerMask mask = LayerMask::DefaultRaycastLayers());
    std::vector<Collider*> OverlapCircleAll(Vec2 center, float radius,
                                            LayerMask mask = LayerMask::DefaultRaycastLayers());
    // The first collider OverlapCircleAll would give, or none.
    Collider* OverlapCircle(Vec2 center, float radius, LayerMask mask = LayerMask::DefaultRaycastLayers());
    Collider* OverlapPoint(Vec2 point, LayerMask mask = LayerMask::DefaultRaycastLayers());

    // Casts. The direction need not be unit length; a zero direction casts nothing for a ray
    // and a circle cast of distance 0 for a circle.
    RaycastHit Raycast(Vec2 origin, Vec2 direction, float distance = kUnboundedDistance,
                       LayerMask mask = LayerMask::DefaultRaycastLayers());
    RaycastHit Linecast(Vec2 start, Vec2 end, LayerMask mask = LayerMask::DefaultRaycastLayers());
    RaycastHit CircleCast(Vec2 origin, float radius, Vec2 direction, float distance = kUnboundedDistance,
                          LayerMask mask = LayerMask::DefaultRaycastLayers());
    int CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, std::span<RaycastHit> results,
                   LayerMask mask = LayerMask::DefaultRaycastLayers());
    std::vector<RaycastHit> CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                          LayerMask mask = LayerMask::DefaultRaycastLayers());

    // Pushes objects moved by code into the simulation now.
    void SyncTransforms();

    int bodyCount() const;
    int colliderCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void ColliderChanged(Collider& collider);
    void RigidbodyChanged(Rigidbody& body);
    void BodyTypeChanged(Rigidbody& body);
    void ResolveAttachments();
    void PrepareShapes();

    std::unique_ptr<Impl> impl_;
};

}  // namespace Duskreach::Engine
