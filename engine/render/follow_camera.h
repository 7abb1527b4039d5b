#pragma once
// Moves its camera's object after a target (or the weighted centre of a target group) with
// damping, and shakes it: a noise stage (amplitude and frequency gains) and impulses that
// decay. Runs in the late tick, after gameplay has moved things.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

#include <vector>

namespace Duskreach::Engine {

struct FollowCameraDef {
    float damping = 0.2f;          // seconds to close most of the distance; 0 snaps
    Vec2 offset{};
    float amplitudeGain = 0.f;     // noise stage
    float frequencyGain = 1.f;
    float noiseAmplitude = 0.1f;   // world units at gain 1
    float noiseFrequency = 2.f;    // Hz at gain 1
};

class FollowCamera : public CloneableComponent<FollowCamera> {
public:
    explicit FollowCamera(const FollowCameraDef& def = {});
    FollowCamera(const FollowCamera& o);

    void SetTarget(ObjectHandle target);
    ObjectHandle target() const { return target_; }
    // Target group: the view centres on the weighted mean of the members' positions.
    void AddMember(ObjectHandle object, float weight = 1.f, float radius = 1.f);
    void RemoveMember(const Object& object);
    void ClearMembers() { members_.clear(); }
    int memberCount() const { return static_cast<int>(members_.size()); }
    // Jumps to the target at once (after a teleport).
    void SnapToTarget();

    float amplitudeGain() const { return def_.amplitudeGain; }
    void SetAmplitudeGain(float g) { def_.amplitudeGain = g; }
    float frequencyGain() const { return def_.frequencyGain; }
    void SetFrequencyGain(float g) { def_.frequencyGain = g; }

    // An impulse: the view jolts by velocity (world units) and settles within duration.
    void AddImpulse(Vec2 velocity, float duration = 0.25f);
    int activeImpulses() const { return static_cast<int>(impulses_.size()); }
    Vec2 currentShake() const { return shake_; }

protected:
    void OnStart() override;
    void LateTick() override;
    void OnDisable() override;

private:
    struct Member {
        ObjectHandle object;
        float weight;
        float radius;
    };
    struct Impulse {
        Vec2 velocity;
        float duration;
        float age;
    };
    bool TargetPoint(Vec2& out) const;

    FollowCameraDef def_;
    ObjectHandle target_;
    std::vector<Member> members_;
    std::vector<Impulse> impulses_;
    float noiseTime_ = 0.f;
    float phase_[4] = {};
    Vec2 shake_{};
};

// Sends an impulse to every follow camera (a hit, an explosion).
struct ImpulseSourceDef {
    Vec2 defaultVelocity{0.f, -0.25f};
    float duration = 0.25f;
};

class ImpulseSource : public CloneableComponent<ImpulseSource> {
public:
    explicit ImpulseSource(const ImpulseSourceDef& def = {}) : def_(def) {}
    ImpulseSource(const ImpulseSource& o) : CloneableComponent(o), def_(o.def_) {}

    void GenerateImpulse(float force = 1.f) { GenerateImpulseWithVelocity(def_.defaultVelocity * force); }
    void GenerateImpulseWithVelocity(Vec2 velocity);

private:
    ImpulseSourceDef def_;
};

}  // namespace Duskreach::Engine
