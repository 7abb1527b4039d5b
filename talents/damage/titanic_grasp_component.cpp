/*
 * Pulls nearby enemies in and runs a damage aura whose strength follows the character's lost
 * health. OnEnable must come first, as it finds the character and copies the damage parameters.
 * ActivateTitanicGrasp then starts one Pull routine per enemy found and a single Aura routine;
 * both reach the component through a handle and stop when it is gone.
 */
#include "talents/damage/titanic_grasp_component.h"

#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/collider.h"
#include "player/character.h"
#include "talents/talent_component.h"
#include "talents/talent_rules.h"

#include <cmath>

namespace Duskreach::Glyphs::Effects {

struct TitanicGraspRun {
    static Engine::Routine Pull(Engine::Handle<TitanicGraspComponent> self, Engine::Handle<Combat::EnemyEntity> enemy) {
        while (true) {
            TitanicGraspComponent* s = self.get();
            Combat::EnemyEntity* e = enemy.get();
            if (!s || !e) co_return;
            const Engine::Vec3 to = s->object().position(), from = e->object().position();
            const Engine::Vec2 gap{to.x - from.x, to.y - from.y};
            const float distance = gap.Magnitude();
            // Leaving here also keeps the division below away from a zero distance, as long as
            // stopDistance is not negative.
            if (distance <= s->stopDistance) co_return;
            // pullForce acts as a speed: 10 over a frame of 0.02 seconds moves 0.2 units. The cap
            // stops the enemy from overshooting the player.
            const float step = std::min(s->pullForce * Engine::Time::deltaTime(), distance);
            e->object().SetPosition({from.x + gap.x / distance * step, from.y + gap.y / distance * step, 0.f});
            co_await Engine::NextFrame();
        }
    }

    static Engine::Routine Aura(Engine::Handle<TitanicGraspComponent> self) {
        co_await Engine::WaitSeconds(TitanicGraspComponent::kAuraDelay);
        float elapsed = 0.f;
        while (true) {
            TitanicGraspComponent* s = self.get();
            if (!s) co_return;
            // The delay does not count toward the duration. With duration 1 and interval 0.5 the
            // strikes fall at about 0.25 and 0.75 seconds, and the visual is hidden at 1.25.
            if (!(elapsed < s->auraDuration)) break;
            ShowVisual(s->titanicAura, true);
            PlaySound(s->auraSoundEffect);
            // Rebuilt from the unchanged base on each tick, so the bonus follows current health
            // and never piles up.
            s->auraDamageParameters.baseDamage = s->damageParameters.baseDamage + s->AuraBonus();
            Player::Character* c = s->character.get();
            StrikeArea(OverlapInto(s->object().world(), s->object().position(), s->auraRadius, s->layerMask, s->buffer_),
                       s->auraDamageParameters, c ? c->entityStats.get() : nullptr);
            elapsed += s->damageTickInterval;
            const float wait = s->damageTickInterval;
            co_await Engine::WaitSeconds(wait);
        }
        if (TitanicGraspComponent* s = self.get()) ShowVisual(s->titanicAura, false);
    }
};

void TitanicGraspComponent::OnEnable() {
    character = object().GetComponentInParent<Player::Character>();
    // The aura keeps this copy; apart from baseDamage, later changes to damageParameters do not
    // reach it until the next enable.
    auraDamageParameters = damageParameters;
    ShowVisual(titanicGraspVfx, false);
    ShowVisual(titanicAura, false);
}

int TitanicGraspComponent::MissingHpSteps(float healthFraction, float modifier) {
    // Guards the division; a modifier of zero or less gives no steps.
    if (!(modifier > 0.f)) return 0;
    // Only full steps count: at a quarter of health and modifier 10, 75 / 10 rounds down to 7.
    return static_cast<int>(std::floor((100.f - healthFraction * 100.f) / modifier));
}

float TitanicGraspComponent::AuraBonus() const {
    const Player::Character* c = character.get();
    const Combat::EntityStats* stats = c ? c->entityStats.get() : nullptr;
    if (!stats) return 0.f;
    const int steps = MissingHpSteps(HealthFraction(*c), missingHpPercentModifier);
    // Seven steps of 2 plus a modifier of 10 make 24 percent, so base defence 200 adds 48.
    return (static_cast<float>(steps) * defenseModifierIncreasePerMissingHp + defenseModifier) *
           stats->GetBaseStat(Combat::Stats::DEF, stats->GetLevel()) / 100.f;
}

void TitanicGraspComponent::ActivateTitanicGrasp() {
    ShowVisual(titanicGraspVfx, true);
    PlaySound(graspSoundEffect);
    for (Engine::Collider* collider : OverlapInto(object().world(), object().position(), pullRange, layerMask, buffer_))
        if (collider->isTrigger())
            if (Combat::EnemyEntity* enemy = LiveEnemyOn(collider->object()))
                Engine::Routines::Start(*this, TitanicGraspRun::Pull(this, enemy), {.killOnDisable = true});
    // A repeated activation restarts the aura instead of running two at once.
    auraRoutine_.Kill();
    auraRoutine_ = Engine::Routines::Start(TitanicGraspRun::Aura(this));
}

}  // namespace Duskreach::Glyphs::Effects
