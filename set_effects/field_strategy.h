#pragma once
// FieldStrategy: four times a second, every enemy of the room carries a change of one stat in
// proportion to the conditions it suffers. Each change is recorded, so a new count replaces
// the old change and removing the set takes every change back off (a gear change re-installs
// it: left behind, the old changes would stack with the new ones).
#include "combat/stat_change.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

#include <string_view>
#include <vector>

namespace Duskreach::Combat {
class EnemyEntity;
class EntityStats;
}  // namespace Duskreach::Combat

namespace Duskreach::SetEffects {

class GearSetFieldStrategy : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetFieldStrategy";
    static constexpr const char* kIdentifier = "Field Strategy";

    Combat::StatBoost statDebuff{Combat::Stats::DEF, -5.f};

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::string StatLine(const Combat::StatBoost& boost);
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearFieldStrategyComponent : public SetEffectComponent {
public:
    static constexpr float kCheckInterval = 0.25f;

    void InitializeComponent(const Combat::StatBoost& statDebuff);
    std::string PassiveIdentifier() const override { return GearSetFieldStrategy::kIdentifier; }
    std::string GetDescription() override;
    Gear::IGearSetLoadable* LoadableComponent() override { return nullptr; }
    // The conditions of the enemy that count: any but a stat debuff.
    static int CountConditions(const Combat::EntityStats& stats);
    std::size_t recorded() const { return records_.size(); }

    // One pass over the room's enemies; the routine runs it every interval.
    void DetectConditions();

private:
    struct Record {
        Engine::Handle<Combat::EnemyEntity> enemy;
        Engine::Handle<Combat::EntityStats> stats;
        int count = 0;
        Combat::StatChange change;
    };
    void UndoEffect() override;
    void OnGameEvent(std::string_view message);
    static Engine::Routine CheckEvery(Engine::Handle<GearFieldStrategyComponent> self);
    void Forget(std::size_t index);

    Combat::StatBoost statDebuff_;
    std::vector<Record> records_;
    Engine::RoutineHandle checkRoutine_;
};

}  // namespace Duskreach::SetEffects
