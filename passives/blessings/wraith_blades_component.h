#pragma once
// WraithBlades on the player: every 0.25 s it looks for enemies strictly within range; with every
// blade home and the cooldown over it throws them all, evenly round the circle. Each blade flies
// out, sweeps on a unit, and comes back accelerating, striking what it touches on the way.
// Searching waits for the later of the last blade's return and the cooldown's end.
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

class WraithBladesPassive;

class WraithBladesComponent : public Engine::Component, public IPassiveDisplayable {
public:
    static constexpr float kSearchInterval = 0.25f;
    // Template fields of the blade.
    float speedIn1 = 12.f;
    float bladeTime2 = 0.25f;
    float speedOut = 4.f;
    float accelerationOut = 30.f;
    float spinDegreesPerSecond = 900.f;
    float contactRadius = 0.45f;

    void InitializeWraithBladesPassive(const WraithBladesPassive& passive);
    // The angle of blade i of n, in whole degrees past the first.
    static int BladeAngleOffset(int i, int n) { return n > 0 ? i * 360 / n : 0; }

    void InitializePassiveComponent() override {}
    float GetPassiveDisplayable() const override { return currentCdTimer_; }
    float GetPassiveDisplayablePercent() const override { return cooldown_ > 0.f ? currentCdTimer_ / cooldown_ : 0.f; }
    std::string GetDescription() override;

    int bladesHome() const { return bladesCount_; }
    bool onCooldown() const { return onCooldown_; }
    bool searching() const { return !searchPaused_; }
    int throws() const { return throws_; }
    // Where the blades of the last throw head first, in throw order.
    const std::vector<Engine::Vec3>& lastOutwardPoints() const { return lastPoints_; }

private:
    // A new floor starts the blessing as it stands when first taken, so a continued run plays
    // the floor as the unbroken one.
    void ResetForNewFloor();

protected:
    void Tick() override;
    void OnDestroy() override;

private:
    struct Blade {
        enum class State { Home, Out, Sweep, Return };
        Engine::ObjectHandle piece;
        State state = State::Home;
        Engine::Vec3 start{}, p1{}, p2{};
        float t = 0.f;
        float legTime = 0.f;
        float speed = 0.f;
        // The enemies struck and when, for the contact cooldown.
        std::vector<std::pair<Engine::Handle<Combat::EnemyEntity>, float>> struck;
    };

    void Search();
    void UnleashBlades(Engine::Vec3 firstDirection);
    void MoveBlade(Blade& blade, float dt);
    void Contacts(Blade& blade);
    void BladeReturned();
    void MaybeResume();

    Engine::Handle<Player::Character> character_;
    std::vector<Blade> blades_;
    std::vector<Engine::Handle<Combat::EnemyEntity>> enemiesInRange_;
    std::vector<Engine::Vec3> lastPoints_;
    Combat::DamageParameters bladeParam_;
    Combat::DamageParameters throwCopy_;
    float contactCd_ = 0.f;
    float bladeSize_ = 1.f;
    float cooldown_ = 0.f;
    float range_ = 0.f;
    float detectionRangeSqr_ = 0.f;
    int maxBlades_ = 0;
    int bladesCount_ = 0;
    float currentCdTimer_ = 0.f;
    float searchTimer_ = 0.f;
    float clock_ = 0.f;
    int throws_ = 0;
    bool onCooldown_ = false;
    bool searchPaused_ = false;
    bool listening_ = false;
    std::string sb_;
};

}  // namespace Duskreach::Passives
