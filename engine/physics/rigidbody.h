#pragma once
// A 2D body in the physics simulation. Dynamic bodies are moved by forces and contacts and
// write their pose back to their object after each physics step; kinematic bodies move only by
// velocity or MovePosition and push dynamic ones; static bodies never move by themselves.
// Moving the object by code teleports the body at the next physics step.
#include "engine/core/component.h"
#include "engine/core/math.h"

#include <cstdint>
#include <memory>

class b2Body;

namespace Duskreach::Engine {

class Physics;

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode { Force, Impulse };
// NeverSleep keeps the body simulated when it rests (contact damage, zones that pull).
enum class SleepMode { NeverSleep, StartAwake, StartAsleep };

struct RigidbodyDef {
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1.f;
    float linearDrag = 0.f;
    float angularDrag = 0.05f;
    float gravityScale = 1.f;
    bool freezeRotation = false;
    SleepMode sleepMode = SleepMode::StartAwake;
    // Continuous collision against other moving bodies (fast projectiles).
    bool continuousCollision = false;
};

class Rigidbody : public Component {
public:
    explicit Rigidbody(RigidbodyDef def = {});
    ~Rigidbody() override;
    std::unique_ptr<Component> Clone() const override;

    BodyType bodyType() const { return def_.bodyType; }
    void SetBodyType(BodyType type);
    bool isKinematic() const { return def_.bodyType == BodyType::Kinematic; }

    float mass() const { return def_.mass; }
    void SetMass(float mass);
    float linearDrag() const { return def_.linearDrag; }
    void SetLinearDrag(float drag);
    float gravityScale() const { return def_.gravityScale; }
    void SetGravityScale(float scale);
    bool freezeRotation() const { return def_.freezeRotation; }
    void SetFreezeRotation(bool freeze);
    SleepMode sleepMode() const { return def_.sleepMode; }
    void SetSleepMode(SleepMode mode);
    bool IsSleeping() const;
    void WakeUp();

    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    // Degrees per second.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // Where the simulation has the body (the object's pose while it is not simulated).
    Vec2 position() const;
    float rotation() const;

    // Force: applied over the next physics step, cleared after it. Impulse: changes the
    // velocity at once by impulse / mass.
    void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
    // Moves the body to target over the next physics step, pushing dynamic bodies on the way.
    // A kinematic body ends exactly on target; a dynamic one may be stopped by contacts.
    void MovePosition(Vec2 target);

    bool simulated() const { return body_ != nullptr; }
    std::uint64_t creationId() const { return creationId_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // A renewed body starts at rest, as a new copy would, and orders as one made now.
    void OnRenewed() override;

private:
    friend class Physics;

    RigidbodyDef def_;
    std::uint64_t creationId_;
    Physics* physics_ = nullptr;
    b2Body* body_ = nullptr;
    // While kinematic, holds the trigger shapes that move with this body, out of the broadphase:
    // triggers make no contacts there, and one teleported every frame would rebuild the tree
    // for nothing.
    b2Body* triggerBody_ = nullptr;
    Vec2 velocity_{};            // kept while not simulated
    float angularVelocity_ = 0.f;
    bool moving_ = false;
    Vec2 moveTarget_{};
    Vec2 savedVelocity_{};
    bool massDirty_ = true;
    // The object's pose as the simulation last wrote or read it; a difference is a teleport.
    Vec2 syncedPosition_{};
    float syncedRotation_ = 0.f;
};

}  // namespace Duskreach::Engine
