#pragma once
// EtherealSwords on the player: stored swords shown as orbs circling the player, regrown one every
// spawnRate seconds; a basic attack at least fireRate after the last launch sends a volley, one
// sword every 0.1 s. A sword whose target died on the way comes back as a stored sword.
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

class EtherealSwordsPassive;

class EtherealSwordsComponent : public Engine::Component, public IPassiveDisplayable {
public:
    static constexpr float kVolleyInterval = 0.1f;
    static constexpr float kInitialDelay = 0.25f;
    static constexpr float kFadeTime = 0.333f;
    // Template fields.
    float radius = 0.9f;
    float sectorAngle = 90.f;
    float orbTurnSeconds = 3.f;

    void InitialiseEtherealSwordsPassive(const EtherealSwordsPassive& passive);

    void InitializePassiveComponent() override {}
    float GetPassiveDisplayable() const override { return static_cast<float>(currentNumberOfSwords_); }
    float GetPassiveDisplayablePercent() const override;
    std::string GetDescription() override;

    int storedSwords() const { return currentNumberOfSwords_; }
    int swordsInFlight() const;
    // The spawn point of the last sword launched.
    Engine::Vec3 lastSpawnPoint() const { return lastSpawn_; }
    // Points a sword hit of that damage scores: a tenth, the remainder dropped.
    static int HitPoints(int damage) { return damage / 10; }

private:
    // A new floor starts the blessing as it stands when first taken, so a continued run plays
    // the floor as the unbroken one.
    void ResetForNewFloor();

protected:
    void Tick() override;
    void OnDestroy() override;

private:
    struct Sword {
        enum class State { Free, Appearing, Flying, Fading };
        Engine::ObjectHandle piece;
        Engine::Handle<Combat::EnemyEntity> target;
        Engine::Vec3 aim{};
        State state = State::Free;
        float timer = 0.f;
        float speed = 0.f;
    };

    void CombatEvents_OnAutoAttack(int counter, Engine::Vec3 direction, float atkSpeed, bool ranged);
    void OnEtherealSwordRefundedHandler();
    void SpawnSword();
    Combat::EnemyEntity* GetTarget(float rangeSqr) const;
    void StacksVisualUpdate(int stacks);
    void UpdateSwords(float dt);
    void Arrive(Sword& sword);
    Sword& FreeSword();

    Engine::Handle<Player::Character> character_;
    Combat::DamageParameters damage_;
    std::vector<Engine::ObjectHandle> orbs_;
    std::vector<Sword> swords_;
    float searchRangeSqr_ = 0.f;
    float fireRate_ = 0.f;
    float spawnRate_ = 0.f;
    float spawnRange_ = 0.f;
    float speed_ = 0.f;
    float acceleration_ = 0.f;
    float fireTimer_ = 0.f;
    float spawnTimer_ = 0.f;
    float orbAngle_ = 0.f;
    float volleyTimer_ = 0.f;
    int volleyLeft_ = 0;
    int numberOfSwords_ = 0;
    int spawnSwordsNum_ = 0;
    int currentNumberOfSwords_ = 0;
    bool listening_ = false;
    Engine::Vec3 lastSpawn_{};
    std::string sb_;
};

}  // namespace Duskreach::Passives
