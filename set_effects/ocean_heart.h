#pragma once
// Ocean Heart: a listed reaction the player causes heals a share of the player's maximum HP and
// restores a share of the maximum mana, and gives a buff; the recovery and the buff each rest
// behind a gate of their own.
#include "combat/buff_parameters.h"
#include "engine/flow/routine.h"
#include "foundation/shared/reaction_type.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

#include <vector>

namespace Duskreach::Combat {
class Reaction;
}

namespace Duskreach::SetEffects {

class GearSetOceanHeart : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetOceanHeart";
    static constexpr const char* kIdentifier = "Ocean Heart";

    std::vector<Combat::ReactionType> reactionTypes;  // none listed: it never acts
    Combat::BuffParameters buffParameters;
    float hpToRecover = 5.f;  // percent of the maximum
    float mpToRecover = 5.f;  // percent of the maximum
    float recoverCooldown = 3.f;
    float buffCooldown = 8.f;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearOceanHeartComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetOceanHeart& asset);
    std::string PassiveIdentifier() const override { return GearSetOceanHeart::kIdentifier; }
    std::string GetDescription() override;
    float GetPassiveDisplayable() const override { return currentCdTimer_; }
    float GetPassiveDisplayablePercent() const override { return recoverCooldown_ > 0.f ? currentCdTimer_ / recoverCooldown_ : 0.f; }
    Gear::GearSetCounters GetPassiveData() const override { return {hpRecovered_, mpRecovered_, 0, 0}; }
    void LoadPassiveData(int value1, int value2, int, int) override {
        hpRecovered_ = value1;
        mpRecovered_ = value2;
    }
    bool canRecover() const { return canRecover_; }
    bool canBuff() const { return canBuff_; }

private:
    void UndoEffect() override;
    void OnReactionTriggered(const Combat::Reaction* reaction, Combat::EntityStats* applier, Combat::EntityStats* target);
    static Engine::Routine RecoverGate(Engine::Handle<GearOceanHeartComponent> self);
    static Engine::Routine BuffGate(Engine::Handle<GearOceanHeartComponent> self);

    std::vector<Combat::ReactionType> reactionTypes_;
    Combat::BuffParameters buffParameters_;
    float hpToRecover_ = 0.f;  // fraction
    float mpToRecover_ = 0.f;  // fraction
    float recoverCooldown_ = 0.f;
    float buffCooldown_ = 0.f;
    float currentCdTimer_ = 0.f;
    int hpRecovered_ = 0;
    int mpRecovered_ = 0;
    bool canRecover_ = true;
    bool canBuff_ = true;
    Engine::RoutineHandle recoverRoutine_;
    Engine::RoutineHandle buffRoutine_;
};

}  // namespace Duskreach::SetEffects
