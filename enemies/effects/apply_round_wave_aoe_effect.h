#pragma once
// Rings of strikes sent outward from a centre, wave after wave: wave w strikes a ring of radius
// firstWaveRadius + waveRadiusIncrement x w, over an arc of waveArcAngleAperture that starts
// half the aperture before the wave direction (so a partial arc is not centred on it).
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "enemies/effects/area_strike.h"

#include <vector>

namespace Duskreach::Enemies::Effects {

class ApplyRoundWaveAoeEffect : public Abilities::AbilityEffects::AbilityEffect, public Utility::IPreloadablePoolObject {
public:
    bool finishedOnStart = false;
    bool startOnTargetPosition = false;
    int wavesCount = 1;
    float firstWaveRadius = 1.f;
    float waveRadiusIncrement = 1.f;
    float waveSpawnDelay = 1.f;
    float waveArcAngleAperture = 360.f;
    bool showWavesIndicator = false;
    std::string waveIndicatorKey;
    std::string wavesIndicatorMaterial;
    int instanceCount = 1;
    float instanceChargeTime = 1.f;
    float instanceSpawnDelay = 0.f;
    bool showInstanceIndicator = true;
    std::string instanceIndicatorPoolKey;
    std::string instanceIndicatorMaterial;
    // castRadius is the strike's radius; ellipseWaves its flattening and that of the rings.
    StrikeSettings strike = [] {
        StrikeSettings s;
        s.elementChance = 100.f;
        return s;
    }();

    // The angles (degrees) of a ring's strikes around the wave angle.
    static std::vector<float> RingAngles(float waveAngle, float aperture, int count);
    // The strike points of one ring.
    std::vector<Engine::Vec3> RingPoints(Engine::Vec3 centre, Engine::Vec3 direction, float radius) const;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    void PreloadPoolableObjects() override;
};

}  // namespace Duskreach::Enemies::Effects
