#pragma once
// A step that moves the player to the aimed point after an optional wait: a slide (a position
// tween with its ease) over dislocationDuration, or a teleport when that is 0 or less, with a
// visual where the player stood and where it arrived. The visual is a pooled object by key, or a
// new instance of a template (which removes itself), scaled to vfxSize. Only the player moves;
// completes at once in every case.
// A wall or obstacle on the way stops the move landingRadius before it: a slide or teleport
// through it would put the player outside the floor, shut out of the run.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/flow/ease.h"
#include "engine/flow/routine.h"
#include "engine/physics/layer_mask.h"

#include <string>

namespace Duskreach::Abilities::AbilityEffects {

class AddDislocationEffect : public AbilityEffect, public Utility::IPreloadablePoolObject {
public:
    float initialDislocationDelay = 0.f;
    float dislocationDuration = 0.f;
    Engine::Ease ease = Engine::Ease::Linear;
    bool hasVfx = false;
    bool pooled = false;
    Engine::Vec3 vfxSize{1.f, 1.f, 1.f};
    // The template's asset address, used when not pooled.
    std::string vfxPrefab;
    std::string vfxPrefabKey;
    bool playOnStart = false;
    bool playOnEnd = false;
    // Designer "obstacleLayer" (default the "Obstacle" layer) and "landingRadius".
    Engine::LayerMask obstacleLayer = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Obstacle"));
    float landingRadius = 0.4f;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    void PreloadPoolableObjects() override;

private:
    // What one dislocation needs of the asset, copied, so that the asset may change or go meanwhile.
    struct Vfx {
        bool pooled = false;
        Engine::Vec3 size{1.f, 1.f, 1.f};
        std::string prefab;
        std::string key;
    };
    struct Settings {
        float delay = 0.f;
        float duration = 0.f;
        Engine::Ease ease = Engine::Ease::Linear;
        bool start = false;
        bool end = false;
        Vfx vfx;
    };
    static Engine::Routine Dislocate(Engine::ObjectHandle player, Engine::Vec3 target, Settings settings);
    static void PlayVfx(Engine::Object& player, const Vfx& vfx);
    Engine::Vec3 Reachable(const Engine::Object& player, Engine::Vec3 target) const;
};

}  // namespace Duskreach::Abilities::AbilityEffects
