/*
 * Each late tick eases the owning object toward a point taken from the weighted group or, failing
 * that, the single target, then sums noise and decaying impulses into one offset for the Camera on
 * the same object. The shake is not added to the object's own position, so the easing does not
 * feed on it. ImpulseSource only queues impulses through AddImpulse; the late tick ages, plays and
 * drops them.
 */
#include "engine/render/follow_camera.h"

#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Engine {
namespace {
constexpr float kTau = 6.28318530718f;
}

FollowCamera::FollowCamera(const FollowCameraDef& def) : def_(def) {
    // Fixed phases: the shake looks the same every run and takes nothing from the game's random.
    RandomGenerator g(0xCA3E5Au);
    for (float& p : phase_) p = g.Value() * kTau;
}

// The copy keeps the settings, targets and phases but starts with no impulses, no shake and its
// noise clock at zero.
FollowCamera::FollowCamera(const FollowCamera& o) : CloneableComponent(o), def_(o.def_), target_(o.target_), members_(o.members_) {
    std::copy(std::begin(o.phase_), std::end(o.phase_), std::begin(phase_));
}

void FollowCamera::SetTarget(ObjectHandle target) { target_ = target; }

void FollowCamera::AddMember(ObjectHandle object, float weight, float radius) {
    // An object already in the group is updated in place, so it does not count twice in the mean.
    for (Member& m : members_)
        if (m.object == object) {
            m.weight = weight;
            m.radius = radius;
            return;
        }
    members_.push_back({object, weight, radius});
}

void FollowCamera::RemoveMember(const Object& object) {
    members_.erase(std::remove_if(members_.begin(), members_.end(), [&](const Member& m) { return m.object.get() == &object; }),
                   members_.end());
}

bool FollowCamera::TargetPoint(Vec2& out) const {
    float total = 0.f;
    Vec2 sum{};
    for (const Member& m : members_) {
        const Object* o = m.object.get();
        // Skipping weights of zero or less keeps the division by total valid. Members at x = 0
        // (weight 1) and x = 4 (weight 3) give 12 / 4 = 3.
        if (!o || !o->activeInHierarchy() || m.weight <= 0.f) continue;
        sum += o->position().xy() * m.weight;
        total += m.weight;
    }
    if (total > 0.f) {
        out = sum / total + def_.offset;
        return true;
    }
    if (const Object* t = target_.get()) {
        out = t->position().xy() + def_.offset;
        return true;
    }
    return false;
}

void FollowCamera::SnapToTarget() {
    Vec2 p;
    if (!TargetPoint(p)) return;
    float z = object().position().z;
    object().SetPosition({p.x, p.y, z});
}

void FollowCamera::OnStart() { SnapToTarget(); }

void FollowCamera::AddImpulse(Vec2 velocity, float duration) {
    // The floor on duration keeps age / duration in LateTick from dividing by zero.
    impulses_.push_back({velocity, std::max(0.01f, duration), 0.f});
}

void FollowCamera::OnDisable() {
    shake_ = {};
    impulses_.clear();
    if (Camera* cam = object().GetComponent<Camera>()) cam->SetShakeOffset({});
}

void FollowCamera::LateTick() {
    float dt = Time::deltaTime();
    Vec2 p;
    if (TargetPoint(p)) {
        Vec3 here = object().position();
        Vec2 next = p;
        if (def_.damping > 0.f && dt > 0.f) {
            // Exponential easing makes the pace independent of the frame rate: after damping
            // seconds 1 - e^-3, about 95% of the distance to a still target, is closed.
            float k = 1.f - std::exp(-dt * 3.f / def_.damping);
            next = Vec2::Lerp(here.xy(), p, k);
        }
        object().SetPosition({next.x, next.y, here.z});
    }
    // Noise: two sines per axis at unrelated rates read as a hand-held wobble.
    noiseTime_ += dt * def_.noiseFrequency * std::max(0.f, def_.frequencyGain);
    Vec2 shake{};
    float amp = def_.noiseAmplitude * std::max(0.f, def_.amplitudeGain);
    if (amp > 0.f) {
        // The gain is already in the accumulated time, so a new frequency gain changes the speed
        // without a jump in phase.
        float t = noiseTime_ * kTau;
        shake.x = amp * (0.6f * std::sin(t + phase_[0]) + 0.4f * std::sin(t * 2.37f + phase_[1]));
        shake.y = amp * (0.6f * std::sin(t * 1.13f + phase_[2]) + 0.4f * std::sin(t * 2.71f + phase_[3]));
    }
    for (Impulse& i : impulses_) {
        i.age += dt;
        // The cosine makes one and a half swings under a squared fade: full velocity at u = 0,
        // about -0.44 of it at u = 1/3, nothing at u = 1, so removal causes no jump.
        float u = std::min(1.f, i.age / i.duration);
        float envelope = (1.f - u) * (1.f - u);
        shake += i.velocity * (envelope * std::cos(u * kTau * 1.5f));
    }
    impulses_.erase(std::remove_if(impulses_.begin(), impulses_.end(), [](const Impulse& i) { return i.age >= i.duration; }),
                    impulses_.end());
    shake_ = shake;
    if (Camera* cam = object().GetComponent<Camera>()) cam->SetShakeOffset(shake_);
}

void ImpulseSource::GenerateImpulseWithVelocity(Vec2 velocity) {
    for (FollowCamera* f : object().world().FindObjectsOfType<FollowCamera>()) f->AddImpulse(velocity, def_.duration);
}

}  // namespace Duskreach::Engine
