/*
 * Ties a collider's life as a component to the physics service: enabling registers it, disabling
 * unregisters it, and edits in between only mark the shape dirty. The service rebuilds the
 * fixtures in its next Prepare, so several edits before that cost one rebuild. Reads that depend
 * on pending work have the service settle it first.
 */
#include "engine/physics/collider.h"

#include "engine/core/assert.h"

#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/world.h"

#include <box2d/box2d.h>

#include <atomic>

namespace Duskreach::Engine {
namespace {
std::atomic<std::uint64_t> g_nextColliderId{1};
}

ShapePiece ShapePiece::Circle(Vec2 center, float radius) {
    ShapePiece p;
    p.kind = Kind::Circle;
    p.center = center;
    p.radius = radius;
    return p;
}

// Corners run counterclockwise from the lower left: size (2, 1) around (0, 0) gives (-1, -0.5),
// (1, -0.5), (1, 0.5), (-1, 0.5). The collider's offset is added later, when the fixtures are
// built.
ShapePiece ShapePiece::Box(Vec2 center, Vec2 size) {
    ShapePiece p;
    p.kind = Kind::Polygon;
    Vec2 h = size * 0.5f;
    p.points[0] = center + Vec2{-h.x, -h.y};
    p.points[1] = center + Vec2{h.x, -h.y};
    p.points[2] = center + Vec2{h.x, h.y};
    p.points[3] = center + Vec2{-h.x, h.y};
    p.count = 4;
    return p;
}

Collider::Collider(bool isTrigger, Vec2 offset, PhysicsMaterial material)
    : isTrigger_(isTrigger), offset_(offset), material_(material), creationId_(g_nextColliderId++) {}

Collider::~Collider() {
    if (registered_ && physics_) physics_->Unregister(*this);
}

void Collider::OnEnable() {
    physics_ = &object().world().GetService<Physics>();
    physics_->Register(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

void Collider::OnRenewed() {
    // Its pairs are keyed by the id: it may change only out of the simulation.
    DUSKREACH_ASSERT(!registered_, "a collider renewed in the simulation");
    creationId_ = g_nextColliderId++;
}

void Collider::MarkShapeChanged() {
    shapeDirty_ = true;
    if (registered_ && physics_) physics_->ColliderChanged(*this);
}

// The flag needs a full rebuild: it decides the fixture's density and sensor state and, on a
// moving rigidbody, which body holds it.
void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    MarkShapeChanged();
}

void Collider::SetOffset(Vec2 offset) {
    if (offset_ == offset) return;
    offset_ = offset;
    MarkShapeChanged();
}

void Collider::SetMaterial(PhysicsMaterial material) {
    material_ = material;
    MarkShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // Registering leaves attached_ null until attachments are resolved, so a read right after
    // enabling would otherwise miss the body.
    if (registered_ && physics_) physics_->ResolveAttachments();
    return attached_;
}

const std::string& Collider::tag() const { return object().tag(); }
bool Collider::CompareTag(std::string_view tag) const { return object().CompareTag(tag); }
int Collider::layer() const { return object().layer(); }
Vec2 Collider::center() const { return object().TransformPoint(offset_); }

bool Collider::OverlapPoint(Vec2 point) const {
    if (!registered_ || !physics_) return false;
    // Applies pending rebuilds but does not look for moved transforms; SyncTransforms does that.
    physics_->PrepareShapes();
    for (const b2Fixture* f : fixtures_)
        if (f->TestPoint({point.x, point.y})) return true;
    return false;
}

}  // namespace Duskreach::Engine
