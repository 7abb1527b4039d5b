/*
 * Counts marks on one enemy and turns a full set into a delayed hit. SetPassiveTarget makes the
 * handler and copies the look; InitializeHandler subscribes it to the enemy's own CombatEvents, so
 * it hears that enemy's marks alone. AddArcaneMarks then starts either Expiry or, at the third
 * mark, Detonation. Both routines end in DisableMarks, which clears timer, count and icons
 * together. The hit's parameters are read from ArcaneTempoHandler at the moment of the burst, so
 * upgrades gained until then count.
 */
#include "passives/class_passives/arcane_marks_handler.h"

#include "combat/combat_events.h"
#include "combat/damage_calculator.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/class_passives/arcane_tempo_handler.h"
#include "passives/enemy_copies.h"
#include "player/character.h"

#include <algorithm>

namespace Duskreach::Passives {

using Foundation::GameStaticEvents;

void ArcaneMarksHandlerTemplate::SetPassiveTarget(Engine::Object& enemy, Engine::Vec3 position) {
    Combat::EnemyEntity* entity = enemy.GetComponent<Combat::EnemyEntity>();
    if (!entity) return;
    ArcaneMarksHandler& copy = NewEnemyCopy<ArcaneMarksHandler>(enemy, "ArcaneMarksHandler");
    // The look must be in place before InitializeHandler, which preloads the pool key of its
    // effect.
    copy.look = look;
    copy.InitializeHandler(*entity, position);
}

void ArcaneMarksHandler::InitializeHandler(Combat::EnemyEntity& enemy, Engine::Vec3 anchorPosition) {
    enemy_ = &enemy;
    if (Combat::CombatEvents* hub = HubOf(enemy)) {
        Keep(hub->OnCombatEvent.Subscribe(this, &ArcaneMarksHandler::AddArcaneMarks));
        Keep(hub->OnDestroy.Subscribe(this, &ArcaneMarksHandler::OnEnemyDestroyed));
    }
    if (Player::Character* character = Foundation::Utils::Character())
        tempo_ = character->object().GetComponentInChildren<ArcaneTempoHandler>();
    if (look.detonationEffect) GameStaticEvents::InvokePreloadPoolableObjectEvent(look.detonationEffect->impactVfxPoolKey);
    // No art: three violet diamonds over the enemy's head, one per mark.
    const Engine::Sprite diamond{.name = "ArcaneMark", .shape = Engine::Shape::Diamond, .size = {0.22f, 0.3f},
                                 .color = {0.7f, 0.45f, 1.f, 0.95f}, .outlineColor = {1.f, 1.f, 1.f, 0.9f}, .outlineWidth = 0.02f};
    for (std::size_t i = 0; i < markVfx_.size(); ++i) {
        Engine::Object& mark = object().world().CreateObject("ArcaneMark", &object(), false);
        // The offsets are -0.3, 0 and 0.3 for i = 0, 1 and 2, which centres the row on the anchor.
        mark.SetLocalPosition({anchorPosition.x + (static_cast<float>(i) - 1.f) * 0.3f, anchorPosition.y + 0.35f, 0.f});
        markVfx_[i] = &mark.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{.sprite = diamond, .sortingOrder = 60});
    }
    arcaneMarks_ = 0;
}

void ArcaneMarksHandler::AddArcaneMarks(const std::string& combatEvent) {
    Combat::EnemyEntity* enemy = enemy_.get();
    if (!enemy || EnemyDead(*enemy) || combatEvent != ArcaneTempoHandler::addArcaneMark) return;
    arcaneMarks_ = std::clamp(arcaneMarks_ + 1, 0, static_cast<int>(maxArcaneMarks));
    ShowMarks();
    // A new mark stops the running timer, so all marks share one expiry counted from the last.
    expiry_.Kill();
    if (arcaneMarks_ == maxArcaneMarks) {
        Engine::Routines::Start(*this, Detonation(this));
        GameStaticEvents::InvokeGameEvent(ArcaneTempoHandler::triggerArcaneMarks);
        // The count restarts at once but ShowMarks is not called here, so the three icons stay lit
        // while the burst is pending.
        arcaneMarks_ = 0;
        return;
    }
    expiry_ = Engine::Routines::Start(*this, Expiry(this, look.markDuration));
}

void ArcaneMarksHandler::ShowMarks() {
    for (std::size_t i = 0; i < markVfx_.size(); ++i)
        if (Engine::SpriteRenderer* mark = markVfx_[i].get()) mark->object().SetActive(static_cast<int>(i) < arcaneMarks_);
}

void ArcaneMarksHandler::DisableMarks() {
    expiry_.Kill();
    arcaneMarks_ = 0;
    ShowMarks();
}

// The handle is checked after the wait because the handler may be gone by then.
Engine::Routine ArcaneMarksHandler::Expiry(Engine::Handle<ArcaneMarksHandler> self, float seconds) {
    co_await Engine::WaitSeconds(seconds);
    if (self) self->DisableMarks();
}

Engine::Routine ArcaneMarksHandler::Detonation(Engine::Handle<ArcaneMarksHandler> self) {
    co_await Engine::WaitSeconds(kDetonationDelay);
    if (!self) co_return;
    // Marks added while the burst was on its way go with it.
    self->DisableMarks();
    Combat::EnemyEntity* enemy = self->enemy_.get();
    if (!enemy) co_return;
    // The effect plays even if the enemy died during the delay; the damage below needs it alive
    // and the tempo handler present.
    if (self->look.detonationEffect) self->look.detonationEffect->PlayImpactVfx(enemy->object().position());
    const ArcaneTempoHandler* tempo = self->tempo_.get();
    if (EnemyDead(*enemy) || !tempo) co_return;
    // Works on a clone: adding the skill bonus to the tempo handler's own parameters would pile up
    // with each detonation.
    Combat::DamageParameters copy = tempo->GetDamageParameters().Clone();
    const Player::Character* character = tempo->object().GetComponentInParent<Player::Character>();
    Combat::EntityStats* stats = character ? character->entityStats.get() : nullptr;
    if (stats) copy.multiplier += stats->GetCurrentStat(Combat::Stats::SKILL_DAMAGE);
    const Combat::DamageResult result = Combat::DamageCalculator::CalculateDamage(copy, stats, enemy->entityStats.get());
    if (Combat::Health* health = enemy->health.get()) health->TakeDamage(result);
    // Sent with SkillAction::None, which ArcaneTempoHandler ignores, so a detonation neither adds
    // marks nor refunds anything.
    GameStaticEvents::InvokeEnemyDamagedEvent(enemy->AsEnemy(), result, Combat::ReactionType::None, Player::PassiveCategory::None,
                                              Player::SkillAction::None);
}

}  // namespace Duskreach::Passives
