/*
 * Keeps a list of live particles, ages and moves them on each tick, adds new ones from a steady
 * rate and timed bursts, and draws them as shapes. Play resets the cycle state that Simulate then
 * advances. Simulate handles the old particles before it emits, so a new one first moves in the
 * next step. A stopped system skips only the emitting, and its remaining particles live out their
 * time. Play, Stop, Clear and IsAlive share one walk to reach systems on child objects.
 */
#include "engine/render/particle_system.h"

#include "engine/core/object.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Engine {
namespace {
// Each system gets its own generator, so effects never shift the game's random sequence.
std::uint32_t NextSeed() {
    // Shared by all systems, so a seed depends on how many were made or copied before; unsigned
    // overflow simply wraps.
    static std::uint32_t counter = 0x5EED1u;
    counter = counter * 1664525u + 1013904223u;
    return counter;
}
}  // namespace

// Color mode ignores r, but SpawnOne draws a random number for it anyway, so the mode does not
// change how many values a particle takes from the generator.
Color MinMaxGradient::Evaluate(float r) const {
    switch (mode) {
        case Mode::TwoColors: return Color::Lerp(colorMin, colorMax, r);
        case Mode::Gradient: return gradient.Evaluate(r);
        default: return colorMin;
    }
}

ParticleSystem::ParticleSystem(const ParticleSystemDef& def) : def_(def), random_(NextSeed()) {
    // A negative cap becomes 0, with which SpawnOne adds nothing.
    def_.maxParticles = std::max(0, def_.maxParticles);
    SetSortingOrder(def.sortingOrder);
    SetSortingLayer(def.sortingLayer);
}

// Of this class's own state only the settings are copied: the copy starts stopped, without
// particles and with its own seed.
ParticleSystem::ParticleSystem(const ParticleSystem& o) : Cloneable(o), def_(o.def_), random_(NextSeed()) {}

namespace {

// The systems here and below, switched off ones too, depth first as GetComponentsInChildren
// lists them; walked in place, so a play or a stop allocates no list. The visit touches only
// the systems' own state, never the objects or their components.
template <class F>
bool AnySystemBelow(const Object& o, F& f) {
    for (const auto& c : o.components())
        if (auto* p = dynamic_cast<ParticleSystem*>(c.get()); p && f(*p)) return true;
    for (const Object* child : o.children())
        if (AnySystemBelow(*child, f)) return true;
    return false;
}

}  // namespace

template <class F>
void ParticleSystem::ForEachSystem(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    // The walk ends on true, so this wrapper answers false to reach each system. It starts at this
    // object and so includes this system too.
    auto each = [&f](ParticleSystem& p) {
        f(p);
        return false;
    };
    AnySystemBelow(object(), each);
}

void ParticleSystem::OnEnable() {
    RendererComponent::OnEnable();
    // Starts this system alone, since a system on a child has its own OnEnable and playOnEnable.
    if (def_.playOnEnable) Play(false);
}

// Live particles stay; only the cycle, the rate's remainder and the burst counts start over.
void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& p) {
        p.playing_ = true;
        p.cycleTime_ = 0.f;
        p.rateCarry_ = 0.f;
        p.burstsDone_.assign(p.def_.bursts.size(), 0);
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEachSystem(withChildren, [clear](ParticleSystem& p) {
        p.playing_ = false;
        if (clear) p.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (playing_ || !particles_.empty()) return true;
    if (!withChildren) return false;
    // This system was tested above, so the walk passes over it.
    auto alive = [this](const ParticleSystem& p) { return &p != this && (p.playing_ || !p.particles_.empty()); };
    return AnySystemBelow(object(), alive);
}

void ParticleSystem::SetBurst(int index, const ParticleBurst& burst) {
    if (index < 0 || index >= burstCount()) return;
    // The count of repeats already fired is kept, so a finished burst does not fire again before
    // the cycle restarts.
    def_.bursts[static_cast<std::size_t>(index)] = burst;
}

ParticleBurst ParticleSystem::GetBurst(int index) const {
    return index >= 0 && index < burstCount() ? def_.bursts[static_cast<std::size_t>(index)] : ParticleBurst{};
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    // out is never resized: the caller sizes it first, and an empty one receives nothing.
    int n = static_cast<int>(std::min(out.size(), particles_.size()));
    std::copy_n(particles_.begin(), n, out.begin());
    return n;
}

void ParticleSystem::SetParticles(const std::vector<Particle>& in, int count) {
    // maxParticles is not applied here; above it, SpawnOne adds nothing until enough particles
    // have died.
    count = std::clamp(count, 0, static_cast<int>(in.size()));
    particles_.assign(in.begin(), in.begin() + count);
}

void ParticleSystem::SpawnOne() {
    if (static_cast<int>(particles_.size()) >= def_.maxParticles) return;
    // Room for the cap at once: growing one particle at a time would reallocate all through the first cycle.
    if (particles_.capacity() == 0) particles_.reserve(static_cast<std::size_t>(def_.maxParticles));
    auto range = [&](const MinMax& m) { return m.min + (m.max - m.min) * random_.Value(); };
    float base = object().rotationZ() + 90.f;  // the object's up direction
    // With no rotation and an arc of 90 degrees, the angle falls between 45 and 135.
    float angle = (base + (random_.Value() - 0.5f) * def_.arcDegrees) * kDegToRad;
    Vec2 dir{std::cos(angle), std::sin(angle)};
    Particle p;
    // The offset follows the direction of flight, so with a positive speed particles move away
    // from the centre.
    p.position = object().position().xy() + dir * (def_.shapeRadius * random_.Value());
    p.velocity = dir * range(def_.startSpeed);
    // The lower bound keeps Draw from dividing by zero.
    p.startLifetime = std::max(0.01f, range(def_.startLifetime));
    p.remainingLifetime = p.startLifetime;
    p.startSize = range(def_.startSize);
    p.startColor = def_.startColor.Evaluate(random_.Value());
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::Tick() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.f) return;
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity.y -= def_.gravity * dt;
        // The bound stops strong drag from reversing the motion: drag 3 over 0.5 s would give a
        // factor of -0.5, and gives 0 instead.
        if (def_.drag > 0.f) p.velocity *= std::max(0.f, 1.f - def_.drag * dt);
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.remainingLifetime <= 0.f; }),
                     particles_.end());
    if (!playing_) return;
    float to = cycleTime_ + dt;
    if (def_.rateOverTime > 0.f) {
        // The fraction carries over: at rate 10 and steps of 0.25 s, the first 2.5 emits 2 and
        // leaves 0.5, and the next step emits 3.
        rateCarry_ += def_.rateOverTime * dt;
        int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        Emit(n);
    }
    // Bursts may have been added through main() since Play; their counts start at 0.
    burstsDone_.resize(def_.bursts.size(), 0);
    for (std::size_t i = 0; i < def_.bursts.size(); ++i) {
        const ParticleBurst& b = def_.bursts[i];
        for (;;) {
            int done = burstsDone_[i];
            if (b.cycleCount > 0 && done >= b.cycleCount) break;
            // The smallest interval lets an endless burst with interval 0 still get past the end
            // of the step and leave the loop.
            float at = b.time + static_cast<float>(done) * std::max(0.01f, b.repeatInterval);
            // A repeat due exactly at the end of the step waits for the next one.
            if (at >= to || (at > def_.duration && !def_.looping)) break;
            Emit(b.count);
            burstsDone_[i] = done + 1;
        }
    }
    cycleTime_ = to;
    if (cycleTime_ >= def_.duration) {
        if (def_.looping) {
            // Keeps the overshoot: 1.05 s in a cycle of 1 s continues at 0.05. The lower bound
            // avoids a remainder by zero.
            cycleTime_ = std::fmod(cycleTime_, std::max(0.01f, def_.duration));
            burstsDone_.assign(def_.bursts.size(), 0);
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::Draw(RenderContext& ctx) {
    if (particles_.empty()) return;
    GraphicsDevice& dev = ctx.painter.device();
    if (def_.additive) dev.SetBlendMode(BlendMode::Additive);
    for (const Particle& p : particles_) {
        // Runs from 0 at birth to 1 at death: 0.2 s left of 0.8 s gives 0.75.
        float age = 1.f - p.remainingLifetime / p.startLifetime;
        Color c = p.startColor;
        if (def_.useColorOverLifetime) {
            Color k = def_.colorOverLifetime.Evaluate(age);
            c = {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
        }
        c = Shade(c);
        if (c.a <= 0.f) continue;
        float size = p.startSize * (1.f + (def_.endSizeFactor - 1.f) * age);
        Vec2 h{size * 0.5f, size * 0.5f};
        ctx.painter.FillShape(def_.shape, p.position - h, p.position + h, ctx.worldToPixels, c);
    }
    // The blend mode belongs to the device, so it is put back for whatever draws next.
    if (def_.additive) dev.SetBlendMode(BlendMode::Alpha);
}

}  // namespace Duskreach::Engine
