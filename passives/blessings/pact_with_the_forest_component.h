#pragma once
// PactWithTheForest on the player: a basic attack while ready summons up to summonsPerAttack
// sylvan spirits, 0.2 s apart, each near a random enemy within range on its side facing the
// player; a spirit fades in, shoots one arrow and is gone when it lands. The cooldown follows the
// last summon. A basic attack during a summoning starts no second one.
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "passives/i_passive_displayable.h"
#include "passives/summon_piece.h"

#include <vector>

namespace Duskreach::Combat {
class EnemyEntity;
}
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Passives {

class PactWithTheForestComponent : public Engine::Component, public IPassiveDisplayable {
public:
    static constexpr float kSummonInterval = 0.2f;
    static constexpr float kFadeIn = 0.25f;
    // Template fields.
    float spawnRange = 1.8f;
    float coneAperture = 90.f;
    float fireTime = 0.45f;
    float disappearTime = 0.9f;
    float arrowSpeed = 14.f;

    void InitializePactWithTheForest(const Combat::DamageParameters& param, const Combat::ConditionParameters& condiParam,
                                     int summonsPerAttack, float cooldown, float sylvanRange);

    void InitializePassiveComponent() override {}
    float GetPassiveDisplayable() const override { return currentCd_; }
    float GetPassiveDisplayablePercent() const override { return cooldown_ > 0.f ? currentCd_ / cooldown_ : 0.f; }
    std::string GetDescription() override;

    bool onCooldown() const { return onCooldown_; }
    bool summoning() const { return summoning_; }
    int summoned() const { return summoned_; }

private:
    // A new floor starts the blessing as it stands when first taken, so a continued run plays
    // the floor as the unbroken one.
    void ResetForNewFloor();

protected:
    void Tick() override;
    void OnDestroy() override;

private:
    struct Spirit {
        enum class State { Free, Waiting, Arrow };
        Engine::ObjectHandle body;
        Engine::ObjectHandle arrow;
        Engine::Handle<Combat::EnemyEntity> target;
        Combat::DamageParameters copy;
        State state = State::Free;
        float age = 0.f;
    };

    void OnAutoAttack(int, Engine::Vec3, float, bool);
    void SummonStep();
    void StartCooldown();
    Spirit& FreeSpirit();
    void UpdateSpirit(Spirit& spirit, float dt);
    void Land(Spirit& spirit);

    Engine::Handle<Player::Character> character_;
    std::vector<Spirit> spirits_;
    std::vector<Combat::EnemyEntity*> candidates_;
    Combat::DamageParameters param_;
    Combat::ConditionParameters condiParam_;
    int summonsPerAttack_ = 0;
    float cooldown_ = 0.f;
    float sylvanRange_ = 0.f;
    float currentCd_ = 0.f;
    float summonWait_ = 0.f;
    int summonIndex_ = 0;
    int summoned_ = 0;
    bool onCooldown_ = false;
    bool summoning_ = false;
    bool subscribed_ = false;
    std::string sb_;
};

}  // namespace Duskreach::Passives
