#pragma once
// The erosion on one entity: it sits at the entity's aim point, takes a share of its maximum
// hit points every tick for its duration, and when a tick kills, starts a fresh erosion on
// every living, non-player entity within range. It hides when done or when the entity dies.
#include "foundation/shared/reaction_type.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/layer_mask.h"
#include "engine/flow/routine.h"

namespace Duskreach::Foundation {
struct SoundEffectSO;
}

namespace Duskreach::Combat {

class CombatEvents;
class EnemyEntity;
class ElementHandler;
class EntityStats;
class Health;
class ReactionEffect;

class ErodeVisualEffect : public Engine::Component {
public:
    // Designer: the layers searched when the erosion spreads.
    Engine::LayerMask layerMask = Engine::LayerMask::Everything();

    void InitializeReactionEffect(EntityStats* caster, ElementHandler* target, const ReactionEffect* reactionEffect,
                                  ReactionType reactionType, float damagePercentage, float duration, float tickInterval,
                                  float infectionRange, const Foundation::SoundEffectSO* soundEffect);

    // Damage of one tick: round(share x max HP), ties to even; a boss takes a quarter.
    static int TickDamage(float damagePercentage, int maxHealth, bool boss);

protected:
    void Tick() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static Engine::Routine Erode(Engine::Handle<ErodeVisualEffect> self);
    // One tick; false when the routine should end.
    bool ErodeTick();
    void ApplyEffectInRange();
    void HandleTargetDestroyed(CombatEvents* sender, bool isPlayer, int points);
    void Hide();

    Engine::Handle<EntityStats> caster_;
    Engine::Handle<Health> target_;
    Engine::Handle<EntityStats> targetEntityStats_;
    Engine::Handle<CombatEvents> combatEvents_;
    Engine::Handle<EnemyEntity> enemy_;
    Engine::Handle<ElementHandler> targetHandler_;
    const ReactionEffect* reactionEffect_ = nullptr;
    ReactionType reactionType_ = ReactionType::None;
    float damagePercentage_ = 0.f;
    float duration_ = 0.f;
    float tickInterval_ = 1.f;
    float infectionRange_ = 0.f;
    bool killingBlow_ = false;
    Engine::Connection targetDestroyed_;  // the target dying ends the erosion
    Engine::RoutineHandle routine_;
};

}  // namespace Duskreach::Combat
