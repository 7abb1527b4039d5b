/*
 * Adds a delayed second hit to whatever strikes a marked enemy. The template puts a new handler on
 * the enemy, and Initialize links it to the player's ElusivePaceHandler, builds the ring and
 * subscribes. ActivateMark and DeactivateMark switch the state from outside; while it is on,
 * OnEnemyDamaged works out the share and ExtraHit deals it after the delay.
 */
#include "passives/class_passives/eagle_mark_handler.h"

#include "combat/combat_events.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_hit.h"
#include "passives/class_passives/elusive_pace_handler.h"
#include "passives/enemy_copies.h"
#include "player/character.h"

namespace Duskreach::Passives {

void EagleMarkHandlerTemplate::SetPassiveTarget(Engine::Object& enemy, Engine::Vec3 position) {
    Combat::EnemyEntity* entity = enemy.GetComponent<Combat::EnemyEntity>();
    if (!entity) return;
    NewEnemyCopy<EagleMarkHandler>(enemy, "EagleMarkHandler", position).Initialize(*entity);
}

void EagleMarkHandler::Initialize(Combat::EnemyEntity& enemy) {
    enemy_ = &enemy;
    Player::Character* character = Foundation::Utils::Character();
    // A missing ElusivePaceHandler is logged but doesn't stop the setup: the mark can still be
    // switched on and shown, it just adds no damage.
    characterPassive_ = character ? character->object().GetComponentInChildren<ElusivePaceHandler>() : nullptr;
    if (!characterPassive_) Engine::Log::Error("ElusivePaceHandler not found");
    // No art: a golden ring over the marked enemy.
    Engine::Object& mark = object().world().CreateObject("EagleMark", &object(), false);
    mark.SetLocalPosition({0.f, 0.45f, 0.f});
    mark.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "EagleMark", .shape = Engine::Shape::Ring, .size = {0.45f, 0.45f}, .color = {1.f, 0.8f, 0.2f, 0.95f}},
        .sortingOrder = 60});
    markVfx_ = &mark;
    isMarked_ = false;
    // The enemy's end clears the mark through OnEnemyDestroyed, so the ring doesn't stay lit on
    // its body.
    if (Combat::CombatEvents* hub = HubOf(enemy)) Keep(hub->OnDestroy.Subscribe(this, &EagleMarkHandler::OnEnemyDestroyed));
    Keep(Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(this, &EagleMarkHandler::OnEnemyDamaged));
}

void EagleMarkHandler::ActivateMark() {
    isMarked_ = true;
    if (Engine::Object* vfx = markVfx_.get()) vfx->SetActive(true);
}

void EagleMarkHandler::DeactivateMark() {
    isMarked_ = false;
    if (Engine::Object* vfx = markVfx_.get()) vfx->SetActive(false);
}

void EagleMarkHandler::OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                                      Player::PassiveCategory, Player::SkillAction) {
    if (!isMarked_) return;
    // Without the player's half there is no share to deal.
    const ElusivePaceHandler* pace = characterPassive_.get();
    if (!pace) return;
    Combat::EnemyEntity* enemy = enemy_.get();
    // The damage event is shared by all enemies, so hits on others must be filtered out here. An
    // enemy killed by the hit itself gets no extra one.
    if (!enemy || StruckEnemy(result) != enemy || EnemyDead(*enemy)) return;
    // The share is fixed at the moment of the hit: 0.2 of 80 damage gives 16, whatever the
    // player's value is once the delay has passed.
    const int extra = Engine::RoundToInt(static_cast<double>(pace->GetMarkedDamage()) * result.damageAmount);
    Combat::DamageResult hit(result.caster, result.target, extra, result.damageType, false, false, false);
    Engine::Routines::Start(*this, ExtraHit(enemy, hit, damageDelay));
}

// The hit is taken by value because the caller's copy is gone after the wait. The enemy is checked
// again, as it may have died or vanished meanwhile. The mark isn't checked, so a hit already on
// its way lands even if the mark has been switched off.
Engine::Routine EagleMarkHandler::ExtraHit(Engine::Handle<Combat::EnemyEntity> enemy, Combat::DamageResult extra, float delay) {
    co_await Engine::WaitSeconds(delay);
    if (!enemy || EnemyDead(*enemy)) co_return;
    if (Combat::Health* health = enemy->health.get()) health->TakeDamage(extra);
}

}  // namespace Duskreach::Passives
