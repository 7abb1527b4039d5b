/*
 * Burns enemies inside a trigger circle, with damage and burn chance that grow with the player's
 * kills. OnEnemyDefeated adds to currentSouls_, and AuraDamage and the burn roll read that count
 * at each contact, so a kill strengthens the very next hit. Damage reduction follows the same
 * count but is pushed out as stat growth through GrantReduction. InitialiseSoulFirePassive must
 * come before LoadPassiveData, because a restore works out its steps from the grade's numbers.
 */
#include "passives/blessings/soul_fire_component.h"

#include "combat/action_chain_manager.h"
#include "combat/combat_events.h"
#include "combat/condition_damage_handler.h"
#include "combat/contact_damage_receiver.h"
#include "combat/damage_source.h"
#include "combat/element.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "foundation/shared/damage_result.h"
#include "engine/core/random.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/shape_colliders.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_hit.h"
#include "passives/blessings/blessing_look.h"
#include "passives/blessings/soul_fire_passive.h"
#include "passives/enemy_facts.h"
#include "player/character.h"

#include <algorithm>

namespace Duskreach::Passives {

using Foundation::GameStaticEvents;

int SoulFireComponent::SoulsOf(std::optional<Enemies::EnemyTier> tier) {
    // An enemy whose tier is not known gives no souls.
    if (!tier) return 0;
    switch (*tier) {
        case Enemies::EnemyTier::Tier0: return 5;
        case Enemies::EnemyTier::Tier1:
        case Enemies::EnemyTier::Tier2:
        case Enemies::EnemyTier::Tier3:
        case Enemies::EnemyTier::Tier4:
        case Enemies::EnemyTier::Tier5: return 1;
    }
    return 0;
}

void SoulFireComponent::InitialiseSoulFirePassive(const SoulFirePassive& passive) {
    character_ = Foundation::Utils::Character();
    // The listener, collider, look and routine are made once; a second subscription would count
    // each kill twice. Souls and the reduction already granted are not reset, so they carry over
    // to a new grade.
    if (!listening_) {
        listening_ = true;
        sb_.reserve(256);
        Keep(GameStaticEvents::OnEnemyDefeated.Subscribe(this, &SoulFireComponent::OnEnemyDefeated));
        object().SetLayer(Engine::LayerMask::NameToLayer("PlayerHitbox"));
        // A collider already on the object is kept. The one added here has radius 1, which lets
        // the object's scale serve as the aura's radius.
        if (!object().GetComponent<Engine::CircleCollider>())
            object().AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 1.f, .isTrigger = true});
        MakeBlessingLook(object(), "SoulFireAura", Engine::Shape::Circle, 2.f, {1.f, 0.45f, 0.1f, 0.18f}, 2).SetActive(true);
        // Kept in a handle so that OnDisable can stop it.
        preventSleepModeCoroutine_ = Engine::Routines::Start(*this, Foundation::Utils::PreventSleepMode(&object()),
                                                             {.segment = Engine::RoutineSegment::Slow});
    }
    baseDamage_ = passive.baseDamage;
    baseDamagePerSoul_ = passive.baseDamagePerSoul;
    baseBurnChance_ = passive.baseBurnChance;
    chanceToBurnPerSoul_ = passive.chanceToBurnPerSoul;
    requiredSoulsForDamageReduction_ = passive.soulsRequiredForDamageReduction;
    damageReductionPerNSouls_ = passive.damageReductionNSouls;
    maxDamageReduction_ = passive.maxDamageReduction;
    // Scales the collider and the look together: a range of 1.8 turns the radius of 1 into 1.8.
    object().SetLocalScale({passive.soulFireRange, passive.soulFireRange, 1.f});
}

// Takes the new total but sends only the difference, since the event adds to a stat. Going from 3
// to 5 sends 2; sending 5 would count the first 3 again. currentDamageReductionValue_ has to
// change after the difference is taken.
void SoulFireComponent::GrantReduction(float newValue) {
    const float growth = newValue - currentDamageReductionValue_;
    Player::Character* character = character_.get();
    if (Combat::CombatEvents* events = character ? character->combatEvents.get() : nullptr)
        events->InvokePermanentStatAddedEvent(Combat::Stats::DMG_REDUCTION, growth);
    currentDamageReductionValue_ = newValue;
}

void SoulFireComponent::OnEnemyDefeated(Engine::Handle<Enemies::Enemy> enemy, Engine::Handle<Combat::EntityStats> destroyer, int) {
    const Combat::EntityStats* killer = destroyer.get();
    // Only kills by an entity with the player's tag count; a defeat without a living destroyer
    // gives nothing.
    if (!killer || !killer->object().CompareTag(Foundation::Settings::playerTag)) return;
    currentSouls_ += SoulsOf(TierOf(enemy));
    // The test n > 0 guards the remainder against division by zero. With n at 10, going from 9 to
    // 10 souls grants a step, while 9 to 14 does not.
    const int n = requiredSoulsForDamageReduction_;
    // A step lands only on a multiple: a big kill that passes one without landing grants none.
    if (currentSouls_ >= 1 && n > 0 && currentSouls_ % n == 0)
        GrantReduction(std::min(currentDamageReductionValue_ + damageReductionPerNSouls_, maxDamageReduction_));
}

void SoulFireComponent::LoadPassiveData(int value1, int, int, int) {
    // The stored count replaces the current one instead of adding to it.
    currentSouls_ = value1;
    const int n = requiredSoulsForDamageReduction_;
    // Integer division counts whole steps: 34 souls at 10 a step give 3, so a step worth 1
    // restores 3 points, held to the maximum.
    const float restored = n > 0 ? std::min(damageReductionPerNSouls_ * static_cast<float>(value1 / n), maxDamageReduction_) : 0.f;
    // Raised as a growth over what is held, so a restore never counts a step twice.
    GrantReduction(restored);
}

int SoulFireComponent::AuraDamage() const {
    Player::Character* character = character_.get();
    const Combat::EntityStats* stats = character ? character->entityStats.get() : nullptr;
    double damage = baseDamage_ + baseDamagePerSoul_ * static_cast<float>(currentSouls_);
    if (Combat::ActionChainManager* chains = Combat::ActionChainManager::Instance()) damage *= chains->GetChainModifier();
    // Stats are fractions here, so 0.1 means ten percent more. Without a player character the base
    // and the chain modifier still apply.
    if (stats) {
        damage *= 1.0 + stats->GetCurrentStat(Combat::Stats::CONDITION_DMG_BONUS);
        damage *= 1.0 + stats->GetCurrentStat(Combat::Stats::CONTACT_DAMAGE);
        damage *= 1.0 + stats->GetCurrentStat(Combat::Stats::PASSIVE_DAMAGE);
    }
    if (const Combat::ConditionDamageHandler* handler = character ? character->conditionDamageHandler.get() : nullptr)
        damage *= 1.0 + handler->GetConditionDmgBonus(Combat::ConditionType::Burn);
    return Engine::RoundToInt(damage);
}

// Called repeatedly while a collider overlaps the aura, so the cheap rejections come first and the
// contact check limits how often a hit lands.
void SoulFireComponent::OnTriggerStay(Engine::Collider& other) {
    if (!other.CompareTag(Foundation::Settings::groundHitbox)) return;
    Combat::EntityStats* target = nullptr;
    Combat::Health* health = nullptr;
    // Fills target and health, which the rest of the method relies on.
    if (!Combat::DamageSource::CheckDamageable(other, true, target, health)) return;
    Player::Character* character = character_.get();
    Combat::EntityStats* playerStats = character ? character->entityStats.get() : nullptr;
    // The aura never burns its bearer, whatever layer the template gives it.
    if (!playerStats || target == playerStats) return;
    auto* receiver = target->object().GetComponent<Combat::ContactDamageReceiver>();
    // Each enemy keeps its own record of this dealer, so enemies are limited separately. One
    // without a receiver is not hit, as nothing could limit the rate.
    if (!receiver || receiver->IsInContact(this)) return;
    // Recorded before the damage, while the receiver is known to exist.
    receiver->InContact(this, kContactCooldown);
    const Combat::DamageResult result(playerStats, target, AuraDamage(), Combat::DamageType::Burn, false, false, false);
    // TakeDamage may destroy the target, so from here on it is reached through a handle instead of
    // the raw pointer.
    Engine::Handle<Combat::Health> struck = health;
    health->TakeDamage(result);
    if (!struck) return;
    if (Combat::EnemyEntity* enemy = struck->object().GetComponent<Combat::EnemyEntity>())
        GameStaticEvents::InvokeEnemyDamagedEvent(enemy->AsEnemy(), result, Combat::ReactionType::None, Player::PassiveCategory::SoulFire,
                                                  Player::SkillAction::None);
    // The chance is in percent, matching the draw from 0 to 100: base 5 plus 0.1 for each of 50
    // souls gives 10.
    const float draw = Engine::Random::Range(0.f, 100.f);
    // Checked a second time, because listeners of the damage event may also have removed the
    // target.
    if (struck && draw <= baseBurnChance_ + chanceToBurnPerSoul_ * static_cast<float>(currentSouls_))
        Combat::Element::ApplyBurn(playerStats, struck.get(), kBurnDuration);
}

// Shows the damage before the chain and stat bonuses, so the figure can differ from what
// AuraDamage returns.
std::string SoulFireComponent::GetDescription() {
    sb_.clear();
    sb_ += Engine::Format(Foundation::Utils::LocalizeString("Descr_Soulfire_02", "Table_Blessings"),
                          baseDamage_ + baseDamagePerSoul_ * static_cast<float>(currentSouls_),
                          baseBurnChance_ + chanceToBurnPerSoul_ * static_cast<float>(currentSouls_), currentDamageReductionValue_);
    sb_ += '\n';
    // The callback may be unset; the line then shows 0.
    const int dealt = passiveDamageDealt ? passiveDamageDealt(Player::PassiveCategory::SoulFire) : 0;
    // The placeholders are numbered, so the label is printed first although the amount is passed
    // first.
    sb_ += Engine::Format("\n{1}: {0}", Foundation::Utils::FormatNumber100k(dealt, 1),
                          Foundation::Utils::LocalizeString("GearSetDmgDealt", "Table_GearSets"));
    return sb_;
}

}  // namespace Duskreach::Passives
