#pragma once
// ElementalSpirit on the player: the spirit recharges hidden, then orbits the player and searches;
// it shoots one laser of a random element at each target found, 0.2 s apart, and hides again.
// A search short of targets brings it back sooner: 2 s of recharge per missing target.
#include "combat/damage_parameters.h"
#include "combat/element_type.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "passives/i_passive_displayable.h"
#include "passives/laser_shots.h"
#include "passives/summon_piece.h"

#include <cmath>
#include <vector>

namespace Duskreach::Combat {
class EnemyEntity;
}
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Passives {

class ElementalSpiritPassive;

class ElementalSpiritComponent : public Engine::Component, public IPassiveDisplayable {
public:
    static constexpr float kElementApplicationDelay = 0.2f;
    static constexpr float kRefundPerMissingTarget = 2.f;
    // Template fields.
    std::vector<Combat::ElementType> elements{Combat::ElementType::Ignis, Combat::ElementType::Aqua, Combat::ElementType::Terra,
                                              Combat::ElementType::Venti};
    float orbitRadius = 0.9f;
    float orbitSeconds = 2.f;

    void InitialiseElementalSpiritPassive(const ElementalSpiritPassive& passive);

    void InitializePassiveComponent() override {}
    float GetPassiveDisplayable() const override;
    float GetPassiveDisplayablePercent() const override;
    std::string GetDescription() override;

    // Whole seconds of recharge left as the HUD shows them: rounded half to even.
    static float DisplayedSeconds(float left) { return std::nearbyint(left); }
    bool spiritReady() const { return spiritReady_; }
    int shots() const { return totalShots_; }

private:
    // A new floor starts the blessing as it stands when first taken, so a continued run plays
    // the floor as the unbroken one.
    void ResetForNewFloor();

protected:
    void Tick() override;
    void OnDestroy() override;

private:
    void DisableSpirit(float refund);
    void FindTargetsInRange();
    void Shoot(Combat::EnemyEntity& target);

    Engine::Handle<Player::Character> character_;
    Engine::ObjectHandle spirit_;
    LaserShots lasers_;
    Combat::DamageParameters damage_;
    std::vector<Engine::Handle<Combat::EnemyEntity>> validTargets_;
    float searchRangeSqr_ = 0.f;
    float searchInterval_ = 0.f;
    float spiritCooldown_ = 0.f;
    int numberOfTargets_ = 0;
    float currentSpiritCDTimer_ = 0.f;
    float searchWait_ = 0.f;
    float shotWait_ = 0.f;
    float orbitAngle_ = 0.f;
    std::size_t nextShot_ = 0;
    int shotsThisAppearance_ = 0;
    int totalShots_ = 0;
    bool shooting_ = false;
    bool spiritReady_ = false;
    bool initialized_ = false;
    std::string sb_;
};

}  // namespace Duskreach::Passives
