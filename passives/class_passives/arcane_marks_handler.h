#pragma once
// The mage's arcane marks on one enemy: skill A and the combo's last hit add one; the third
// detonates into a hit from the arcane-tempo parameters and raises "TriggerArcaneMarks". Marks
// vanish together a set time after the last. Made fresh for the enemy at every spawn.
#include "combat/impact_effect_so.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "player/i_passive_handler.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Duskreach::Engine {
class SpriteRenderer;
}
namespace Duskreach::Combat {
class CombatEvents;
class EnemyEntity;
}  // namespace Duskreach::Combat

namespace Duskreach::Passives {

class ArcaneTempoHandler;

struct ArcaneMarksLook {
    float markDuration = 4.f;
    std::shared_ptr<const Abilities::ImpactEffectSO> detonationEffect;
};

class ArcaneMarksHandler : public Engine::Component {
public:
    static constexpr std::uint8_t maxArcaneMarks = 3;
    static constexpr float kDetonationDelay = 0.2f;

    ArcaneMarksLook look;

    void InitializeHandler(Combat::EnemyEntity& enemy, Engine::Vec3 anchorPosition);
    void AddArcaneMarks(const std::string& combatEvent);
    int marks() const { return arcaneMarks_; }

private:
    void OnEnemyDestroyed(Combat::CombatEvents*, bool, int) { DisableMarks(); }
    void ShowMarks();
    void DisableMarks();
    static Engine::Routine Expiry(Engine::Handle<ArcaneMarksHandler> self, float seconds);
    static Engine::Routine Detonation(Engine::Handle<ArcaneMarksHandler> self);

    Engine::Handle<Combat::EnemyEntity> enemy_;
    Engine::Handle<ArcaneTempoHandler> tempo_;
    std::array<Engine::Handle<Engine::SpriteRenderer>, maxArcaneMarks> markVfx_{};
    Engine::RoutineHandle expiry_;
    int arcaneMarks_ = 0;
};

// What the character keeps: it puts a fresh ArcaneMarksHandler on every spawned enemy.
class ArcaneMarksHandlerTemplate : public Player::IPassiveHandler {
public:
    ArcaneMarksLook look;
    void SetPassiveTarget(Engine::Object& enemy, Engine::Vec3 position) override;
};

}  // namespace Duskreach::Passives
