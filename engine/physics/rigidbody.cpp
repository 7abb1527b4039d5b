/*
 * Wraps one Box2D body as a component. Setters store the value in def_ or the velocity fields
 * first and pass it on only if body_ exists, so settings survive while the body is not simulated.
 * OnEnable hands the component to Physics, the only other class that can set body_; OnDisable and
 * the destructor take it back. Angles are degrees here and radians in Box2D.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/assert.h"

#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/core/world.h"

#include <box2d/box2d.h>

#include <atomic>

namespace Duskreach::Engine {
namespace {

std::atomic<std::uint64_t> g_nextBodyId{1};

b2BodyType ToB2(BodyType type) {
    switch (type) {
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
        case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

}  // namespace

Rigidbody::Rigidbody(RigidbodyDef def) : def_(def), creationId_(g_nextBodyId++) {}

Rigidbody::~Rigidbody() {
    if (body_ && physics_) physics_->Unregister(*this);
}

// The copy takes the current settings and the live velocity, but gets its own creationId_ and has
// no body until it is enabled.
std::unique_ptr<Component> Rigidbody::Clone() const {
    auto copy = std::make_unique<Rigidbody>(def_);
    copy->velocity_ = velocity();
    copy->angularVelocity_ = angularVelocity();
    return copy;
}

void Rigidbody::OnEnable() {
    physics_ = &object().world().GetService<Physics>();
    physics_->Register(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

// Settings in def_ are kept; only the identity and the motion start over.
void Rigidbody::OnRenewed() {
    DUSKREACH_ASSERT(!body_, "a body renewed in the simulation");
    creationId_ = g_nextBodyId++;
    velocity_ = {};
    angularVelocity_ = 0.f;
}

void Rigidbody::SetBodyType(BodyType type) {
    if (def_.bodyType == type) return;
    def_.bodyType = type;
    if (!body_) return;
    // Box2D refuses a type change while its world is stepping, so this must not run from a contact
    // callback.
    body_->SetType(ToB2(type));
    physics_->BodyTypeChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    def_.mass = mass;
    if (body_) physics_->RigidbodyChanged(*this);
}

void Rigidbody::SetLinearDrag(float drag) {
    def_.linearDrag = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody::SetGravityScale(float scale) {
    def_.gravityScale = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    def_.freezeRotation = freeze;
    if (!body_) return;
    // Box2D recomputes the mass from the fixtures here and zeroes the spin, so Physics is told
    // afterwards, not before.
    body_->SetFixedRotation(freeze);
    physics_->RigidbodyChanged(*this);
}

void Rigidbody::SetSleepMode(SleepMode mode) {
    def_.sleepMode = mode;
    // On a live body StartAwake and StartAsleep do the same: both merely permit sleep. NeverSleep
    // also wakes it.
    if (body_) body_->SetSleepingAllowed(mode != SleepMode::NeverSleep);
}

bool Rigidbody::IsSleeping() const { return body_ && !body_->IsAwake(); }

void Rigidbody::WakeUp() {
    if (body_) body_->SetAwake(true);
}

Vec2 Rigidbody::velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody::SetVelocity(Vec2 velocity) {
    velocity_ = velocity;
    if (body_ && def_.bodyType != BodyType::Static) body_->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_ && def_.bodyType != BodyType::Static) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

Vec2 Rigidbody::position() const {
    if (!body_) return object().position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody::rotation() const { return body_ ? body_->GetAngle() * kRadToDeg : object().rotationZ(); }

void Rigidbody::AddForce(Vec2 force, ForceMode mode) {
    // Without a body the force is dropped, not saved for later.
    if (!body_ || def_.bodyType != BodyType::Dynamic) return;
    if (mode == ForceMode::Impulse)
        body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else
        body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody::MovePosition(Vec2 target) {
    if (!body_) return;
    // Only records the request; a second call before it is used replaces the target.
    moving_ = true;
    moveTarget_ = target;
}

}  // namespace Duskreach::Engine
