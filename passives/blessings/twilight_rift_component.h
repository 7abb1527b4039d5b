#pragma once
// TwilightRift on the player: a melee basic attack blinks the player blinkDistance toward the
// closest enemy within blinkRange, stopping 0.5 short of an obstacle; a basic-attack hit sends a
// wave from the struck enemy away from the player while off cooldown, and a killing one a fan of
// instances waves whatever the cooldown. Fans spawn one wave per frame.
#include "combat/damage_parameters.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "passives/i_passive_displayable.h"
#include "passives/twilight_waves.h"

#include <vector>

namespace Duskreach::Enemies {
class Enemy;
}
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Passives {

class TwilightRiftPassive;

class TwilightRiftComponent : public Engine::Component, public IPassiveDisplayable {
public:
    // Template field: what stops a blink.
    Engine::LayerMask layers = Engine::LayerMask::GetMask({"Obstacle"});

    void InitializeTwilightRift(const TwilightRiftPassive& passive);
    // The angle of wave i of a fan of n, in steps of the fan's angle from the main angle.
    static int FanStep(int i, int n) { return i - n / 2; }
    // Where a blink from `from` along the unit way `d` ends.
    Engine::Vec3 BlinkDestination(Engine::Vec3 from, Engine::Vec3 d) const;

    void InitializePassiveComponent() override {}
    float GetPassiveDisplayable() const override { return currentCdTimer_; }
    float GetPassiveDisplayablePercent() const override { return cooldown_ > 0.f ? currentCdTimer_ / cooldown_ : 0.f; }
    std::string GetDescription() override;

    bool onCooldown() const { return onCooldown_; }
    bool blinking() const { return blinkTime_ > 0.f; }
    int wavesLaunched() const { return launched_; }
    // The direction of every wave launched, in order.
    const std::vector<float>& launchAngles() const { return angles_; }

private:
    // A new floor starts the blessing as it stands when first taken, so a continued run plays
    // the floor as the unbroken one.
    void ResetForNewFloor();

protected:
    void Tick() override;
    void OnDestroy() override;

private:
    struct Fan {
        Engine::Vec3 from{};
        float mainAngle = 0.f;
        int n = 0;
        int next = 0;
    };

    void OnAutoAttack(int, Engine::Vec3, float, bool ranged);
    void OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                        Player::PassiveCategory, Player::SkillAction action);
    void SpawnWaves(Engine::Vec3 from, Engine::Vec3 enemyPosition, int n);
    void LaunchWave(const Fan& fan, int i);

    Engine::Handle<Player::Character> character_;
    TwilightWaves waves_;
    std::vector<Fan> fans_;
    std::vector<float> angles_;
    Combat::DamageParameters waveParam_;
    float size_ = 1.f;
    int instances_ = 0;
    float cooldown_ = 0.f;
    float waveSpeed_ = 0.f;
    float waveDistance_ = 0.f;
    float angle_ = 0.f;
    float blinkRange_ = 0.f;
    float blinkDistance_ = 0.f;
    float blinkSpeed_ = 0.f;
    float currentCdTimer_ = 0.f;
    // The running blink: from, to, and time left of its duration.
    Engine::Vec3 blinkFrom_{}, blinkTo_{};
    float blinkDuration_ = 0.f;
    float blinkTime_ = 0.f;
    int launched_ = 0;
    bool onCooldown_ = false;
    bool initialized_ = false;
    std::string sb_;
};

}  // namespace Duskreach::Passives
