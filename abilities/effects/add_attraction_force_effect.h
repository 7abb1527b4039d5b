#pragma once
// A step of the player's skills that drags the living enemies in a cone towards a point (the
// user, the aimed point or the fire point) and hits each one when it arrives. The pull numbers
// sit in the designer damage data: initialDelay is the drag speed, collisionDuration the longest
// drag, afterCollisionTimer the distance from the point where a drag stops (an enemy already
// that close is hit at once), ease the drag's ease. Upgrades go into the run-time copy of the
// damage data, started over on every scene load. Completes at once.
#include "engine/core/scene_load_watch.h"
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "abilities/skill_spawn_type.h"
#include "combat/damage_skill_data.h"
#include "engine/physics/layer_mask.h"
#include "foundation/shared/i_description_getter.h"

#include <memory>
#include <optional>
#include <string>

namespace Duskreach::Engine {
class Object;
}
namespace Duskreach::Combat {
class EnemyEntity;
}

namespace Duskreach::Abilities::AbilityEffects {

class AddAttractionForceEffect : public AbilityEffect,
                                 public IEffectUpgradeable<DamageSkillData>,
                                 public UI::IDescriptionGetter,
                                 public Utility::IPreloadablePoolObject,
                                 public std::enable_shared_from_this<AddAttractionForceEffect> {
public:
    std::string pullEffectPrefabKey;
    SkillSpawnType castPositionType = SkillSpawnType::OnCasterPoint;
    DamageSkillData skillData;
    Engine::LayerMask layerMask = Engine::LayerMask::Nothing();
    std::string upgradable;

    // Drags only for the player; reports completion in every case.
    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;

    std::string Upgradable() const override { return upgradable; }
    void UpgradeEffect(const DamageSkillData& upgrade) override;
    std::string GetDescription() const override;
    void PreloadPoolableObjects() override;

    const DamageSkillData& RuntimeSkillData() const { return Runtime(); }

private:
    DamageSkillData& Runtime() const;
    void Hit(Engine::Object& user, Combat::EnemyEntity& enemy, const AbilityData& data) const;

    mutable std::optional<DamageSkillData> _skillData;
    mutable Engine::SceneLoadWatch sceneLoads_;
};

}  // namespace Duskreach::Abilities::AbilityEffects
