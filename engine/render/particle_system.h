#pragma once
// Simple particle bursts: particles leave a circle around the object with a random direction
// inside an arc, live for a while, and are drawn as small shapes. Emission comes from a rate
// and from bursts. Simulated in world space on scaled time.
#include "engine/core/random.h"
#include "engine/render/gradient.h"
#include "engine/render/renderer_component.h"
#include "engine/render/sprite.h"

#include <vector>

namespace Duskreach::Engine {

struct MinMax {
    float min = 0.f;
    float max = 0.f;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}  // NOLINT: a constant converts implicitly
    MinMax(float lo, float hi) : min(lo), max(hi) {}
};

// A start colour: one colour, a random blend of two, or a random point of a gradient.
struct MinMaxGradient {
    enum class Mode { Color, TwoColors, Gradient };
    Mode mode = Mode::Color;
    Color colorMin = Color::White();
    Color colorMax = Color::White();
    Engine::Gradient gradient{};

    MinMaxGradient() = default;
    MinMaxGradient(Color c) : colorMin(c), colorMax(c) {}  // NOLINT: a colour converts implicitly
    MinMaxGradient(Color a, Color b) : mode(Mode::TwoColors), colorMin(a), colorMax(b) {}
    MinMaxGradient(Engine::Gradient g) : mode(Mode::Gradient), gradient(std::move(g)) {}  // NOLINT
    Color Evaluate(float random01) const;
    // The colour itself in Color mode.
    Color color() const { return colorMin; }
};

struct ParticleBurst {
    float time = 0.f;          // seconds into the cycle
    int count = 10;
    int cycleCount = 1;        // 0 repeats forever
    float repeatInterval = 0.1f;
};

struct ParticleSystemDef {
    float duration = 1.f;
    bool looping = false;
    bool playOnEnable = true;
    int maxParticles = 100;
    MinMax startLifetime{0.4f, 0.8f};
    MinMax startSpeed{1.f, 2.f};
    MinMax startSize{0.08f, 0.16f};  // world units
    MinMaxGradient startColor{};
    float gravity = 0.f;          // world units per second squared, downwards
    float drag = 0.f;             // fraction of speed lost per second
    float rateOverTime = 0.f;
    std::vector<ParticleBurst> bursts{};
    float shapeRadius = 0.f;
    float arcDegrees = 360.f;     // centred on the object's up direction
    bool useColorOverLifetime = false;
    Gradient colorOverLifetime = Gradient::Between(Color::White(), Color::Clear());
    float endSizeFactor = 1.f;    // size at the end of life, relative to the start
    Shape shape = Shape::Circle;
    bool additive = false;
    int sortingOrder = 0;
    int sortingLayer = 0;
};

struct Particle {
    Vec2 position;
    Vec2 velocity;
    float startLifetime = 1.f;
    float remainingLifetime = 0.f;
    float startSize = 0.1f;
    Color startColor = Color::White();
};

class ParticleSystem : public CloneableRenderer<ParticleSystem> {
public:
    explicit ParticleSystem(const ParticleSystemDef& def = {});
    ParticleSystem(const ParticleSystem& o);

    // Playing restarts the cycle; withChildren also reaches systems on descendants.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish unless cleared.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    // Emitting, or still showing particles (here or, withChildren, below).
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // Settings, read and changed by game code ("main" and "emission" modules).
    ParticleSystemDef& main() { return def_; }
    const ParticleSystemDef& main() const { return def_; }
    // Burst 0 is the one most effects edit; an index out of range is ignored.
    void SetBurst(int index, const ParticleBurst& burst);
    ParticleBurst GetBurst(int index) const;
    int burstCount() const { return static_cast<int>(def_.bursts.size()); }

    // Copies live particles into out (at most out.size()); returns how many.
    int GetParticles(std::vector<Particle>& out) const;
    // Replaces the live particles with the first count of in.
    void SetParticles(const std::vector<Particle>& in, int count);

    // One step of simulation (the component's tick calls it with the frame's scaled time).
    void Simulate(float dt);

    void Draw(RenderContext& context) override;

protected:
    void OnEnable() override;
    void Tick() override;

private:
    void SpawnOne();
    template <class F>
    void ForEachSystem(bool withChildren, F&& f);

    ParticleSystemDef def_;
    std::vector<Particle> particles_;
    RandomGenerator random_;
    bool playing_ = false;
    float cycleTime_ = 0.f;
    float rateCarry_ = 0.f;
    std::vector<int> burstsDone_;
};

}  // namespace Duskreach::Engine
